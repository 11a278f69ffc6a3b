#include "scene/ShopScene.h"

#include <string>

#include "game/rules/CarMovementManager.h"
#include "game/rules/PlayerManager.h"
#include "game/shop/PlaneProperties.h"
#include "game/shop/ScrollHandler.h"
#include "game/shop/ShopCamera.h"
#include "game/shop/ShopHandler.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopItemContainer.h"
#include "game/shop/ShopItemProperties.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "scene/InterfaceBuilder.h"
#include "screens/GUICanvas.h"
#include "screens/GUIManager.h"
#include "screens/GameOverGUI.h"
#include "screens/MainMenuGUI.h"
#include "screens/ShopGUI.h"

using engine::Rgba;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The screens' palette, taken from the button pictures.
const Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Rgba kGold{1.0f, 0.820f, 0.400f, 1.0f};  // coins and prices
const Rgba kSky{0.435f, 0.827f, 1.0f, 1.0f};   // captions

// The row lives on a layer of its own, seen only by the shop camera.
constexpr int kShopLayer = 8;
// High above the field and behind the game camera, which looks down on the play plane from a few units up.
const Vec3 kRowOrigin{0.0f, 1000.0f, 0.0f};
// Pictures 0.8 units wide: the middle one enlarged three times (2.4) still clears its neighbours 1.8 away.
constexpr float kPlaneSize = 0.8f;
// A plane not yet owned is drawn greyed, recognisable but plainly not the player's.
const Rgba kLockedTint{0.42f, 0.45f, 0.55f, 1.0f};

/// One plane on sale. Dearer planes trade speed against turning rather than beating the classic at both:
/// speed × turning stays within 1.00–1.15, so a price buys a different feel, not a safer run.
struct Plane {
    const char* name;
    const char* picture;
    std::int32_t price;
    float speed;
    float turning;
};
const Plane kCatalogue[] = {
    {"Classic", "plane_0.svg", 0, 1.00f, 1.00f},     // everyone's first plane: the flight model's defaults
    {"Biplane", "plane_3.svg", 30, 0.85f, 1.30f},    // slow and nimble: a first buy within two or three runs
    {"Twin Tail", "plane_1.svg", 60, 1.10f, 1.00f},  // a touch quicker, the same turn
    {"Glider", "plane_4.svg", 100, 0.90f, 1.25f},    // floats and carves tight circles
    {"Bomber", "plane_5.svg", 150, 1.20f, 0.95f},    // a steady cruiser, quick in a straight line
    {"Delta", "plane_2.svg", 250, 1.40f, 0.80f},     // the fastest, in wide arcs: a plane for practised hands
};

struct Ui : InterfaceBuilder {
    engine::Button& wideButton(const std::string& name, SceneObject& parent, Vec2 position, const std::string& caption,
                               const std::string& icon) {
        SceneObject& o = rect(name, parent, {0.5f, 0.0f}, position, {600.0f, 200.0f});
        o.add<engine::Image>().picture = "button.svg";
        auto& button = o.add<engine::Button>();
        text("Caption", o, {0.5f, 0.5f}, {40.0f, 6.0f}, {440.0f, 120.0f}, caption, 64.0f, kWhite);
        image("Icon", o, {0.0f, 0.5f}, {110.0f, 6.0f}, {96.0f, 96.0f}, icon);
        return button;
    }
};

void buildCatalogue(engine::Scene& scene, GameSceneParts& parts) {
    SceneObject& container = scene.create("ShopItems");
    container.layer = kShopLayer;
    container.transform().localPosition = kRowOrigin;
    container.add<ShopItemContainer>();
    for (const Plane& p : kCatalogue) {
        SceneObject& o = scene.create(p.name, &container);
        o.layer = kShopLayer;
        auto& sprite = o.add<engine::SpriteRenderer>();
        sprite.picture = p.picture;
        sprite.size = {kPlaneSize, kPlaneSize};
        sprite.color = kLockedTint;
        auto& item = o.add<ShopItem>();
        item.price = p.price;
        item.unlockedByDefault = &p == &kCatalogue[0];  // the container's first child: every player owns it
        auto& props = o.add<ShopItemProperties>();
        props.sprite = sprite;
        props.SpeedMultiplier = p.speed;
        props.steeringPower = p.turning;
    }
    parts.shopItems = container.ref();

    SceneObject& cam = scene.create("ShopCamera");
    // At x = 0: the middle of the view is where the row starts, so the first plane opens centred.
    cam.transform().localPosition = kRowOrigin + Vec3{0.0f, 0.0f, -10.0f};
    auto& camera = cam.add<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 4.5f;  // about five units across a portrait screen: the middle plane and two halves
    camera.cullingMask = 1u << kShopLayer;
    camera.depth = 10;  // over the game camera, which keeps drawing the field behind the shop
    camera.background = {0.129f, 0.180f, 0.318f, 1.0f};  // the hangar: the panels' deep blue
    camera.setEnabled(false);
    cam.add<ShopCamera>();
    parts.shopCamera = cam.ref();

    SceneObject& controller = scene.create("ShopController");
    controller.add<ScrollHandler>().setEnabled(false);  // scrolls only while the shop is open
    bindShopScreen(controller.add<ShopHandler>());
}

ShopGUI& buildScreen(engine::Scene& scene, GameSceneParts& parts) {
    Ui ui{scene};
    SceneObject& s = scene.create("ShopScreen");
    s.add<engine::RectTransform>();
    s.add<engine::Canvas>().sortingOrder = 15;  // over the menu screens, under the pause and dialogs
    s.add<engine::CanvasRenderer>();
    auto& gui = s.add<ShopGUI>();
    s.add<GUICanvas>();
    const Vec2 top{0.5f, 1.0f}, centre{0.5f, 0.5f}, bottom{0.5f, 0.0f};

    ui.animate(ui.text("Title", s, top, {0.0f, -170.0f}, {800.0f, 140.0f}, "HANGAR", 110.0f, kWhite).object(), 0.0f);
    SceneObject& coins =
        ui.image("CoinsBack", s, {1.0f, 1.0f}, {-190.0f, -330.0f}, {320.0f, 120.0f}, "panel.svg").object();
    ui.animate(coins, kInterfaceStagger);
    ui.image("CoinIcon", coins, {0.0f, 0.5f}, {64.0f, 0.0f}, {84.0f, 84.0f}, "icon_coin.svg");
    gui.specialPointsText = &ui.text("Coins", coins, centre, {40.0f, 0.0f}, {200.0f, 100.0f}, "0", 68.0f, kGold);

    engine::Button& back = [&]() -> engine::Button& {
        SceneObject& o = ui.rect("Back", s, {0.0f, 1.0f}, {140.0f, -330.0f}, {160.0f, 160.0f});
        o.add<engine::Image>().picture = "button_round.svg";
        ui.image("Icon", o, centre, {0.0f, 6.0f}, {90.0f, 90.0f}, "icon_back.svg");
        return o.add<engine::Button>();
    }();
    onClick(back, gui, &ShopGUI::OnBackButtonClick);
    ui.animate(back.object(), kInterfaceStagger);

    // The row of planes sits in the middle of the screen; the name and price read just under it.
    gui.selectedItemText = &ui.text("PlaneName", s, centre, {0.0f, -300.0f}, {900.0f, 120.0f}, "", 88.0f, kWhite);
    gui.selectedItemFlightText =
        &ui.text("Flight", s, centre, {0.0f, -385.0f}, {900.0f, 60.0f}, "", 40.0f, kSky, false);
    SceneObject& price = ui.rect("PriceRow", s, centre, {0.0f, -465.0f}, {300.0f, 100.0f});
    gui.bottomSpecialPointImage =
        &ui.image("CoinSymbol", price, {0.0f, 0.5f}, {50.0f, 0.0f}, {80.0f, 80.0f}, "icon_coin.svg");
    gui.selectedItemPriceText = &ui.text("Price", price, centre, {40.0f, 0.0f}, {200.0f, 100.0f}, "", 72.0f, kGold);
    gui.lockImage = &ui.image("Padlock", s, centre, {-200.0f, -465.0f}, {84.0f, 84.0f}, "icon_lock.svg");
    // Where the price stands for a plane not yet owned: an owned one shows no price.
    gui.flownText = &ui.text("Flown", s, centre, {0.0f, -465.0f}, {700.0f, 80.0f}, "YOU FLY THIS ONE", 48.0f, kSky);

    engine::Button& unlock = ui.wideButton("Unlock", s, {0.0f, 330.0f}, "UNLOCK", "icon_coin.svg");
    gui.unlockImage = unlock.object().get<engine::Image>();
    onClick(unlock, gui, &ShopGUI::onUnlockButtonClick);
    engine::Button& play = ui.wideButton("Fly", s, {0.0f, 330.0f}, "FLY IT", "icon_play.svg");
    onClick(play, gui, &ShopGUI::onPlayButtonClick);
    // Unlock and play come and go with the middle plane, so they are not animated: a canvas only animates what
    // is shown when it first opens.
    gui.unlockButton = unlock.object().ref();
    gui.playButton = play.object().ref();

    ui.text("Hint", s, bottom, {0.0f, 110.0f}, {1000.0f, 70.0f}, "DRAG, WHEEL OR ARROWS TO BROWSE", 40.0f, kSky, false);
    s.setActive(false);  // shown by the screen manager when the shop opens
    parts.shopScreen = s.ref();
    return gui;
}

/// The player's plane takes the chosen item's look: its template carries PlaneProperties.
void dressPlaneTemplate(GameSceneParts& parts) {
    PlayerManager* players = parts.managers ? parts.managers->get<PlayerManager>() : nullptr;
    SceneObject* plane = players ? players->planeToSpawn.get() : nullptr;
    if (!plane) return;
    PlaneProperties* look = plane->get<PlaneProperties>();
    if (!look) look = &plane->add<PlaneProperties>();
    if (!look->carController) look->carController = plane->get<CarMovementManager>();
    if (!look->planeSprite) look->planeSprite = parts.planeSprite;  // the picture sits on a child of the plane
    if (!look->planeSprite) look->planeSprite = plane->get<engine::SpriteRenderer>();
}

}  // namespace

void bindShopScreen(ShopHandler& shop) {
    shop.onShowShopGUI.listeners.push_back([] {
        if (GUIManager::instance && GUIManager::instance->shopGUI)
            GUIManager::instance->shopGUI->object().setActive(true);
    });
    shop.onHideShopGUI.listeners.push_back([] {
        if (GUIManager::instance && GUIManager::instance->shopGUI)
            GUIManager::instance->shopGUI->object().setActive(false);
    });
}

void buildShop(engine::Scene& scene, GameSceneParts& parts) {
    buildCatalogue(scene, parts);
    ShopGUI& gui = buildScreen(scene, parts);
    if (GUIManager* screens = parts.screens ? parts.screens->get<GUIManager>() : nullptr) {
        screens->shopGUI = &gui;
        // The shop buttons of the main menu and the game-over screen open the shop.
        onClick(parts.mainMenuShopButton, screens->mainMenuGUI.get(), &MainMenuGUI::OnShopButtonClick);
        onClick(parts.gameOverShopButton, screens->gameOverGUI.get(), &GameOverGUI::OnBallShopClick);
    }
    dressPlaneTemplate(parts);
}
