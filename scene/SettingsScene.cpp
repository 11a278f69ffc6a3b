#include "scene/SettingsScene.h"

#include <cstdlib>
#include <string>

#include "game/settings/GameSettings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scene/InterfaceBuilder.h"
#include "screens/DesktopShortcuts.h"
#include "screens/GUICanvas.h"
#include "screens/PadNavigation.h"
#include "screens/SettingsGUI.h"

using engine::Rgba;
using engine::SceneObject;
using engine::Vec2;

namespace {

const Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Rgba kGold{1.0f, 0.820f, 0.400f, 1.0f};
const Rgba kSky{0.435f, 0.827f, 1.0f, 1.0f};
const Rgba kDim{0.051f, 0.090f, 0.161f, 0.86f};  // darker than the pause's: two screens lie below

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kPanelSize{940.0f, 1600.0f};
// Everything stays inside the panel picture's inner frame, 47 units in from its edges: rows 780 wide.
constexpr float kRowWidth = 780.0f;
constexpr float kRowTop = 455.0f;   ///< the first row's centre above the panel's, clear of the title band
constexpr float kRowStep = 116.0f;  ///< between two rows: a gap of a fifth of a button between them
constexpr float kValueX = 205.0f;   ///< the centre of a row's control, right of the panel's centre

// The keys and buttons that play the game, as the settings screen lists them.
constexpr const char* kBindings =
    "STEER  wheel, arrows or A D, stick or d-pad\n"
    "PAUSE  Esc or P, Start    PRESS  Enter, Space, A\n"
    "BACK  Esc, B    MUTE  M    FULL SCREEN  F11, Alt+Enter";

/// The login name, for a player who has not given a name of their own.
std::string loginName() {
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* name = std::getenv(variable); name && *name) return GameSettings::cleanName(name);
    return "PLAYER";
}

struct SettingsBuilder : InterfaceBuilder {
    SettingsGUI* gui = nullptr;

    engine::Button& button(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
                           const std::string& picture, void (SettingsGUI::*action)()) {
        SceneObject& o = rect(name, parent, kCentre, position, size);
        o.add<engine::Image>().picture = picture;
        auto& b = o.add<engine::Button>();
        onClick(b, *gui, action);
        return b;
    }

    /// A round button showing an icon (- or +).
    void stepper(const std::string& name, SceneObject& row, float x, const std::string& icon,
                 void (SettingsGUI::*action)()) {
        engine::Button& b = button(name, row, {x, 0.0f}, {104.0f, 104.0f}, "button_round.svg", action);
        image("Icon", b.object(), kCentre, {0.0f, 4.0f}, {58.0f, 58.0f}, icon);
    }

    SceneObject& row(SceneObject& panel, int index, const std::string& label) {
        const float y = kRowTop - kRowStep * static_cast<float>(index);
        SceneObject& r = rect("Row" + label, panel, kCentre, {0.0f, y}, {kRowWidth, 100.0f});
        auto& t = text("Label", r, {0.0f, 0.5f}, {200.0f, 0.0f}, {400.0f, 90.0f}, label, 42.0f, kWhite);
        t.align = engine::Text::Align::left;
        animate(r, 0.04f * static_cast<float>(index + 1));
        return r;
    }

    /// A row whose value is changed by - and + on each side of it.
    engine::Ref<engine::Text> volumeRow(SceneObject& panel, int index, const std::string& label,
                                        void (SettingsGUI::*down)(), void (SettingsGUI::*up)()) {
        SceneObject& r = row(panel, index, label);
        stepper(label + "Down", r, kValueX - 126.0f, "icon_minus.svg", down);
        stepper(label + "Up", r, kValueX + 126.0f, "icon_plus.svg", up);
        return &text("Value", r, kCentre, {kValueX, 0.0f}, {150.0f, 90.0f}, "100%", 42.0f, kGold);
    }

    /// A row with one button that shows the value and changes it.
    engine::Ref<engine::Text> choiceRow(SceneObject& panel, int index, const std::string& label,
                                        void (SettingsGUI::*action)(), const std::string& picture = "button.svg") {
        SceneObject& r = row(panel, index, label);
        engine::Button& b = button(label + "Choice", r, {kValueX, 0.0f}, {340.0f, 96.0f}, picture, action);
        return &text("Value", b.object(), kCentre, {0.0f, 4.0f}, {300.0f, 80.0f}, "", 40.0f, kWhite);
    }
};

void buildScreen(SettingsBuilder& b, GameSceneParts& parts) {
    SceneObject& s = b.scene.create("Settings");
    s.add<engine::RectTransform>();
    s.add<engine::Canvas>().sortingOrder = 35;  // over the pause screen that opens it, under the tutorial
    s.add<engine::CanvasRenderer>();
    auto& gui = s.add<SettingsGUI>();
    b.gui = &gui;
    gui.loginName = loginName();
    SceneObject& shade = b.rect("Shade", s, kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& shadeRect = *shade.get<engine::RectTransform>();
    shadeRect.anchorMin = {0.0f, 0.0f};
    shadeRect.anchorMax = {1.0f, 1.0f};
    shade.add<engine::Image>().color = kDim;  // takes the pointer: nothing below is pressed through it

    SceneObject& panel = b.image("Panel", s, kCentre, {0.0f, 0.0f}, kPanelSize, "panel.svg").object();
    b.text("Title", panel, {0.5f, 1.0f}, {0.0f, -kPanelSize.y * 0.07f}, {kPanelSize.x - 80.0f, 150.0f}, "SETTINGS",
           96.0f, kWhite);
    b.animate(panel, 0.0f);

    gui.musicText = b.volumeRow(panel, 0, "MUSIC", &SettingsGUI::OnMusicDownClick, &SettingsGUI::OnMusicUpClick);
    gui.effectsText =
        b.volumeRow(panel, 1, "EFFECTS", &SettingsGUI::OnEffectsDownClick, &SettingsGUI::OnEffectsUpClick);
    gui.fullscreenText = b.choiceRow(panel, 2, "FULL SCREEN", &SettingsGUI::OnFullscreenClick);
    gui.frameRateText = b.choiceRow(panel, 3, "FRAME RATE", &SettingsGUI::OnFrameRateClick);
    gui.reducedMotionText = b.choiceRow(panel, 4, "REDUCED MOTION", &SettingsGUI::OnReducedMotionClick);
    gui.difficultyText = b.choiceRow(panel, 5, "DIFFICULTY", &SettingsGUI::OnDifficultyClick);
    gui.nameText = b.choiceRow(panel, 6, "NAME", &SettingsGUI::OnNameClick, "field.svg");
    if (auto* name = gui.nameText.get()) {
        name->bold = false;
        name->overflow = engine::Text::Overflow::ellipsis;  // twenty wide letters are wider than the field
    }

    SceneObject& keys = b.rect("Keys", panel, kCentre, {0.0f, -410.0f}, {kRowWidth, 200.0f});
    b.text("KeysTitle", keys, {0.5f, 1.0f}, {0.0f, -25.0f}, {kRowWidth, 50.0f}, "KEYS AND BUTTONS", 36.0f, kSky);
    b.text("Bindings", keys, kCentre, {0.0f, -30.0f}, {kRowWidth, 130.0f}, kBindings, 29.0f, kWhite, false);
    b.animate(keys, 0.32f);

    engine::Button& back =
        b.button("Back", panel, {0.0f, -645.0f}, {600.0f, 160.0f}, "button.svg", &SettingsGUI::OnBackButtonClick);
    b.text("Caption", back.object(), kCentre, {40.0f, 6.0f}, {420.0f, 110.0f}, "BACK", 60.0f, kWhite);
    b.image("Icon", back.object(), {0.0f, 0.5f}, {95.0f, 6.0f}, {84.0f, 84.0f}, "icon_back.svg");
    b.animate(back.object(), 0.36f);
    gui.backButton = &back;
    s.add<GUICanvas>();
    s.setActive(false);

    if (auto* shortcuts = parts.screens ? parts.screens->get<DesktopShortcuts>() : nullptr) shortcuts->settings = &gui;
    onClick(parts.mainMenuSettingsButton, &gui, &SettingsGUI::Open);
    onClick(parts.pauseSettingsButton, &gui, &SettingsGUI::Open);
    if (auto* quit = parts.mainMenuQuitButton.get())
        quit->onClick.listeners.push_back([] { DesktopShortcuts::askToQuit(); });
}

/// The focus ring: on a canvas of its own above every screen and dialog, taking no presses.
void buildFocus(SettingsBuilder& b, GameSceneParts& parts) {
    SceneObject& canvas = b.scene.create("FocusRing");
    canvas.add<engine::RectTransform>();
    canvas.add<engine::Canvas>().sortingOrder = 1100;
    auto* navigation = parts.screens ? &parts.screens->add<PadNavigation>() : nullptr;
    if (!navigation) return;
    for (const char* picture : {"focus_ring.svg", "focus_ring_round.svg"}) {
        engine::Image& ring = b.image(picture, canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {10.0f, 10.0f}, picture);
        ring.setEnabled(false);
        (std::string(picture) == "focus_ring.svg" ? navigation->ring : navigation->roundRing) = &ring;
    }
    if (auto* shortcuts = parts.screens->get<DesktopShortcuts>()) shortcuts->navigation = navigation;
}

}  // namespace

void buildSettings(engine::Scene& scene, GameSceneParts& parts) {
    scene.create("Settings manager").add<GameSettings>();
    SettingsBuilder b{{scene}};
    buildScreen(b, parts);
    buildFocus(b, parts);
}
