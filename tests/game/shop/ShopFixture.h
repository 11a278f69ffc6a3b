#pragma once
#include <string>
#include <vector>

#include "game/rules/ScoreHandler.h"
#include "game/shop/ScrollHandler.h"
#include "game/shop/ShopCamera.h"
#include "game/shop/ShopHandler.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopItemContainer.h"
#include "game/shop/ShopItemProperties.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/ShopScene.h"
#include "screens/GUIManager.h"
#include "screens/ShopGUI.h"
#include "tests/support/PrefsMemory.h"
#include "tests/support/SceneFixture.h"

namespace test {

/// One plane of a test catalogue.
struct ItemRow {
    std::string name;
    std::int32_t price = 0;
    bool byDefault = false;
    float width = 1.0f;  ///< picture width in world units
};

/// A small shop: a score keeper, a container of planes, the shop camera (orthographic, at the origin, looking
/// along +Z so that its centre is (0, 0, 0.3)), the scroll handler (disabled until the shop opens), the shop
/// controller and the shop screen with its texts and buttons. Input edges are cleared after every frame, as
/// the backend does.
class ShopFixture : public SceneFixture {
protected:
    /// A default catalogue: six planes one unit wide, the first owned by default.
    static std::vector<ItemRow> sixPlanes() {
        return {{"Default", 0, true}, {"Blue", 100}, {"Red", 200}, {"Gold", 300}, {"Jet", 400}, {"Ace", 500}};
    }

    /// Builds the shop (call again after `scene.reset()`-like restarts through `restart`).
    void build(const std::vector<ItemRow>& rows, std::int32_t coins = -1) {
        if (coins >= 0) engine::PrefsStore::setInt("SPECIALPOINTS", coins);
        rows_ = rows;
        scene->beginBuild();
        scene->create("Score").add<ScoreHandler>();
        engine::SceneObject& cam = scene->create("ShopCamera");
        auto& camera = cam.add<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 4.5f;
        camera.setEnabled(false);
        cam.add<ShopCamera>();
        engine::SceneObject& container = scene->create("Container");
        container.transform().localPosition = {0.0f, 0.0f, 10.0f};
        container.add<ShopItemContainer>();
        for (const auto& s : rows) {
            engine::SceneObject& o = scene->create(s.name, &container);
            auto& sprite = o.add<engine::SpriteRenderer>();
            sprite.picture = s.name + ".svg";
            sprite.size = {s.width, s.width};
            sprite.color = {0.2f, 0.2f, 0.2f, 1.0f};
            auto& item = o.add<ShopItem>();
            item.price = s.price;
            item.unlockedByDefault = s.byDefault;
            auto& props = o.add<ShopItemProperties>();
            props.sprite = sprite;
            props.SpeedMultiplier = 1.0f + 0.1f * static_cast<float>(o.transform().siblingIndex());
            props.steeringPower = 1.0f - 0.05f * static_cast<float>(o.transform().siblingIndex());
        }
        engine::SceneObject& controller = scene->create("Shop");
        controller.add<ScrollHandler>().setEnabled(false);
        bindShopScreen(controller.add<ShopHandler>());

        engine::SceneObject& screen = scene->create("ShopScreen");
        auto& gui = screen.add<ShopGUI>();
        gui.selectedItemText = scene->create("Name", &screen).add<engine::Text>();
        gui.selectedItemPriceText = scene->create("Price", &screen).add<engine::Text>();
        gui.specialPointsText = scene->create("Coins", &screen).add<engine::Text>();
        gui.selectedItemFlightText = scene->create("Flight", &screen).add<engine::Text>();
        gui.bottomSpecialPointImage = scene->create("CoinSymbol", &screen).add<engine::Image>();
        gui.unlockButton = scene->create("Unlock", &screen).ref();
        gui.playButton = scene->create("Play", &screen).ref();
        screen.setActive(false);
        auto& manager = scene->create("GUI").add<GUIManager>();
        manager.shopGUI = gui;
        scene->endBuild();
        frame();  // the shop's first frame: catalogue, layout, stored choice
    }

    /// A fresh scene over the same store, as after quitting and starting the game again.
    void restart() {
        scene.reset();
        scene = std::make_unique<engine::Scene>(*context);
        build(rows_);
    }

    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            scene->runFrame(kFrame);
            engine::Input::beginFrame();
        }
    }
    void openShop() {
        ShopHandler::instance->Activate();
        frame();
    }
    /// Presses at `x`, moves by each of `moves` (one frame each), optionally holds still a frame, releases.
    void drag(const std::vector<float>& moves, bool holdStill, float x = 270.0f) {
        engine::Input::pointerDown({x, 480.0f});
        frame();
        for (float dx : moves) {
            x += dx;
            engine::Input::pointerMove({x, 480.0f});
            frame();
        }
        if (holdStill) frame();
        engine::Input::pointerUp({x, 480.0f});
        frame();
    }

    ShopHandler& shop() { return *ShopHandler::instance; }
    ShopItem& item(const std::string& name) { return *scene->find(name)->get<ShopItem>(); }
    float containerX() { return ShopItemContainer::instance->transform().position().x; }
    std::string selectedName() { return shop().selectedItem ? shop().selectedItem->object().name : "(none)"; }
    std::string chosenName() { return shop().shopItemToUse ? shop().shopItemToUse->object().name : "(none)"; }
    static std::string stored(const std::string& key) { return engine::PrefsStore::getString(key, "(absent)"); }
    static int shopWarnings() {
        int n = 0;
        for (const auto& line : engine::Log::captured())
            if (line.rfind("warning: shop:", 0) == 0) ++n;
        return n;
    }

    PrefsMemory prefs;
    std::vector<ItemRow> rows_;
};

}  // namespace test
