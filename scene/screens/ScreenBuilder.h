#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "scene/InterfaceBuilder.h"
#include "screens/GUICanvas.h"

/// What the game's screens are built with: one palette, a table row per button, and the builder of their
/// canvases, shades, panels and buttons.
namespace gamescreens {

// One palette for every screen, taken from the button pictures.
inline const engine::Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Rgba kGold{1.0f, 0.820f, 0.400f, 1.0f};   // figures that matter: scores and coins
inline const engine::Rgba kSky{0.435f, 0.827f, 1.0f, 1.0f};    // captions
inline const engine::Rgba kDim{0.051f, 0.090f, 0.161f, 0.7f};  // behind the frozen screens: the run stays visible

inline constexpr engine::Vec2 kTop{0.5f, 1.0f}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0.0f};

/// A button of a screen's table (a row a button, laid out by hand): its look and place, its turn in the
/// screen's pop-in, and the screen's operation it calls (none: another builder binds it).
template <class Screen>
struct ButtonRow {
    enum Kind { wide, round };
    Kind kind;
    const char* name;
    engine::Vec2 anchor;
    engine::Vec2 position;
    const char* caption;  ///< wide buttons only
    const char* icon;
    int turn;  ///< pops in after this many staggers
    bool pulse = false;
    void (Screen::*action)() = nullptr;
    float diameter = 180.0f;  ///< round buttons only
};

/// The builder of the game's screens: their canvases, shades, panels and buttons, in the screens' palette.
struct ScreenBuilder : InterfaceBuilder {
    /// A screen: its own canvas over the whole window, drawn above the world.
    engine::SceneObject& screen(const std::string& name, int sortingOrder, bool active);
    /// A translucent full-window shade that also keeps the pointer off whatever lies below.
    void shade(engine::SceneObject& screen, float alpha = kDim.a);
    /// A wide orange button with a caption (and an icon on its left).
    engine::Button& wideButton(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchor,
                               engine::Vec2 position, const std::string& caption, const std::string& icon = {});
    /// A smaller button of the secondary look, for what a screen offers beside its main choices (watching a
    /// kept run): a caption of up to ten letters beside an icon.
    engine::Button& smallButton(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchor,
                                engine::Vec2 position, const std::string& caption, const std::string& icon);
    /// A round blue button with an icon; `name` is what the report calls it.
    engine::Button& roundButton(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchor,
                                engine::Vec2 position, const std::string& icon, float diameter = 180.0f);
    /// A panel picture with its title in the head band.
    engine::SceneObject& panel(engine::SceneObject& screen, engine::Vec2 position, engine::Vec2 size,
                               const std::string& title);

    /// A screen's buttons, made in the table's order, popping in on their turns and bound to `screen`.
    template <class Screen>
    std::vector<engine::Button*> buttons(engine::SceneObject& parent, Screen& screen,
                                         std::initializer_list<ButtonRow<Screen>> rows) {
        std::vector<engine::Button*> made;
        for (const ButtonRow<Screen>& row : rows) {
            engine::Button& b =
                row.kind == ButtonRow<Screen>::wide
                    ? wideButton(row.name, parent, row.anchor, row.position, row.caption, row.icon ? row.icon : "")
                    : roundButton(row.name, parent, row.anchor, row.position, row.icon, row.diameter);
            animate(b.object(), static_cast<float>(row.turn) * kInterfaceStagger, row.pulse);
            if (row.action) onClick(b, screen, row.action);
            made.push_back(&b);
        }
        return made;
    }

    /// A screen over the run: its component, a shade and a titled panel that pops in first.
    template <class Screen>
    struct Framed {
        engine::SceneObject& screen;
        Screen& gui;
        engine::SceneObject& panel;
    };
    template <class Screen>
    Framed<Screen> framedScreen(const std::string& name, int sortingOrder, engine::Vec2 position, engine::Vec2 size,
                                const std::string& title) {
        engine::SceneObject& s = screen(name, sortingOrder, false);
        auto& gui = s.add<Screen>();
        s.add<GUICanvas>();
        shade(s);
        engine::SceneObject& p = panel(s, position, size, title);
        animate(p, 0.0f);
        return {s, gui, p};
    }
};

}  // namespace gamescreens
