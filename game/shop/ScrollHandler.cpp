#include "game/shop/ScrollHandler.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/services/ServiceOverlays.h"

void ScrollHandler::onCreate() { instance = this; }

void ScrollHandler::decreaseScrollPower() {
    // std::nearbyint rounds halves to the even number in the default rounding mode.
    if (scrollPower > 0.0f) {
        scrollPower -= 3.0f;
        if (std::nearbyint(scrollPower) < 5.0f) scrollPower = 0.0f;
    } else if (scrollPower < 0.0f) {
        scrollPower += 3.0f;
        if (std::nearbyint(scrollPower) > -5.0f) scrollPower = 0.0f;
    }
}

void ScrollHandler::onUpdate() {
    decreaseScrollPower();
    // A press on a dialog or ad in front is not a drag of the row behind it.
    if (!engine::Input::pointerHeld() || engine::ServiceOverlays::anyOpen()) {
        isScrolling = false;
        return;
    }
    newMousePosition = engine::Input::pointerPosition().x;
    if (isScrolling) {
        positionVariation = newMousePosition - previousMousePosition;
        scrollPower = positionVariation;
    } else {
        // A new touch has not moved yet: the last drag's movement must not jump the row.
        positionVariation = 0.0f;
    }
    previousMousePosition = newMousePosition;
    isScrolling = true;
}
