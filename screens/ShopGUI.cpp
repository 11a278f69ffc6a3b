#include "screens/ShopGUI.h"

#include <cmath>
#include <string>

#include "game/rules/ScoreHandler.h"
#include "game/shop/ShopHandler.h"
#include "game/shop/ShopItemProperties.h"
#include "game/sound/SoundsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/services/ServiceOverlays.h"
#include "screens/GUIManager.h"
#include "screens/MainMenuGUI.h"
#include "screens/PadNavigation.h"
#include "screens/Toast.h"

namespace {

void setShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->setActive(shown);
}

/// Speed and turning as percentages of the flight model's defaults, so that planes compare at a glance.
std::string flightLabel(const ShopItem& item) {
    const auto* props = item.object().get<ShopItemProperties>();
    if (!props) return "";
    auto percent = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%"; };
    return "SPEED " + percent(props->SpeedMultiplier) + "   TURN " + percent(props->steeringPower);
}

void playButtonSound() {
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
}

}  // namespace

void ShopGUI::onCreate() {
    instance = this;
    setShown(unlockButton, false);
    setShown(playButton, false);
}

void ShopGUI::onUpdate() {
    const engine::Ref<ShopItem> item = ShopHandler::instance ? ShopHandler::instance->selectedItem : nullptr;
    if (specialPointsText && ScoreHandler::instance)
        specialPointsText->text = std::to_string(ScoreHandler::instance->specialPoints);
    if (!item) return;
    if (selectedItemText) selectedItemText->text = item->object().name;
    if (selectedItemPriceText) selectedItemPriceText->text = std::to_string(item->price);
    if (selectedItemFlightText) selectedItemFlightText->text = flightLabel(*item);

    const bool owned = item->unlocked;
    if (bottomSpecialPointImage && bottomSpecialPointImage->enabled() == owned) {
        bottomSpecialPointImage->setEnabled(!owned);
        if (selectedItemPriceText) selectedItemPriceText->setEnabled(!owned);
    }
    setShown(unlockButton, !owned);
    setShown(playButton, owned);
    showStanding(*item);
}

void ShopGUI::showStanding(const ShopItem& item) {
    const bool owned = item.unlocked;
    if (lockImage) lockImage->setEnabled(!owned);
    if (flownText) flownText->setEnabled(ShopHandler::instance && ShopHandler::instance->shopItemToUse.get() == &item);
    // Greyed, yet still pressed: a press tells how many coins are missing.
    const bool covered = ScoreHandler::instance && ScoreHandler::instance->specialPoints >= item.price;
    if (unlockImage) unlockImage->picture = covered ? unlockPicture : unlockShortPicture;
}

void ShopGUI::onLateUpdate() {
    // A dialog or ad in front owns the keyboard, also in the frame in which its Escape closed it.
    const bool overlayInFront = overlayInFront_ || engine::ServiceOverlays::anyOpen();
    overlayInFront_ = engine::ServiceOverlays::anyOpen();
    if (overlayInFront) return;
    // After every update of the frame: the main menu that play or back brings up must not take the same press.
    if (engine::Input::keyPressedThisFrame(engine::Key::escape) ||
        engine::Input::padButtonPressedThisFrame(engine::PadButton::b)) {
        OnBackButtonClick();
        return;
    }
    // Once the focus was walked Enter presses the focused button instead.
    if (!engine::Input::keyPressedThisFrame(engine::Key::enter) || PadNavigation::walkedNow()) return;
    const engine::Ref<ShopItem> item = ShopHandler::instance ? ShopHandler::instance->selectedItem : nullptr;
    if (!item) return;
    if (item->unlocked)
        onPlayButtonClick();
    else
        onUnlockButtonClick();
}

void ShopGUI::onUnlockButtonClick() {
    playButtonSound();
    if (!ShopHandler::instance || !ScoreHandler::instance) return;
    const engine::Ref<ShopItem> item = ShopHandler::instance->selectedItem;
    // An owned plane is never paid for twice, even by a second press before the screen shows play.
    if (!item || item->unlocked) return;
    const std::int32_t missing = item->price - ScoreHandler::instance->specialPoints;
    if (missing <= 0) {
        item->Buy();
        Toast::show(item->object().name + " is yours");
        return;
    }
    Toast::show(missing == 1 ? std::string("1 more coin needed") : std::to_string(missing) + " more coins needed");
}

void ShopGUI::onPlayButtonClick() {
    playButtonSound();
    if (GUIManager::instance) GUIManager::instance->ShowMainMenuGUI();
    if (!ShopHandler::instance) return;
    ShopHandler::instance->Deactivate();
    if (const engine::Ref<ShopItem> item = ShopHandler::instance->selectedItem)
        ShopHandler::instance->SetShopItemToUse(*item);
    // "Fly it": the chosen plane takes off now, not after a second press on the menu.
    if (MainMenuGUI::instance) MainMenuGUI::instance->PlayAtOnce();
}

void ShopGUI::OnBackButtonClick() {
    playButtonSound();
    if (GUIManager::instance) GUIManager::instance->ShowMainMenuGUI();
    if (ShopHandler::instance) ShopHandler::instance->Deactivate();
}
