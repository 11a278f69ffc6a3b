#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

class ShopItem;

/// The shop's screen over the carousel: the middle plane's name and price, the coins, and unlock (plane not
/// owned) or play (plane owned). Return presses whichever of the two is offered, Escape goes back.
class ShopGUI : public engine::Component {
public:
    static inline engine::Ref<ShopGUI> instance;

    engine::Ref<engine::Text> selectedItemText;       ///< name of the plane in the middle
    engine::Ref<engine::Text> selectedItemPriceText;  ///< its price
    engine::Ref<engine::Text> specialPointsText;      ///< the player's coin balance
    engine::Ref<engine::SceneObject> unlockButton;
    engine::Ref<engine::SceneObject> playButton;
    engine::Ref<engine::Image> bottomSpecialPointImage;  ///< the coin symbol beside the price
    /// How the plane in the middle flies against the first plane, e.g. "SPEED 85%  TURN 130%" (optional).
    engine::Ref<engine::Text> selectedItemFlightText;
    engine::Ref<engine::Image> lockImage;    ///< the padlock shown by a plane not yet owned (optional)
    engine::Ref<engine::Text> flownText;     ///< marks the plane the player flies now (optional)
    engine::Ref<engine::Image> unlockImage;  ///< the unlock button's picture, greyed while the coins fall short
    std::string unlockPicture = "button.svg";
    std::string unlockShortPicture = "button_disabled.svg";

    /// Buys the plane in the middle if the coins cover its price.
    void onUnlockButtonClick();
    /// Chooses the plane in the middle and returns to the main menu.
    void onPlayButtonClick();
    /// Returns to the main menu; the chosen plane stays.
    void OnBackButtonClick();

protected:
    void onCreate() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    /// The padlock, the mark of the plane flown and the unlock button's shade, for the plane in the middle.
    void showStanding(const ShopItem& item);
    bool overlayInFront_ = false;  ///< a dialog or ad was open at the end of the last frame
};
