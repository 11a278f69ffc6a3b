#pragma once
#include "screens/ScaleSwing.h"

/// An element's pulse: swings it between its resting size and the peak, again and again, until it is
/// stopped (at rest under reduced motion).
class Pulsate : public ScaleSwing {
protected:
    void onEnable() override;
    void landed() override;
};
