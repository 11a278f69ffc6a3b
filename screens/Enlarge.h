#pragma once
#include "screens/ScaleSwing.h"

/// An element's pop-in: from nothing to its resting size plus `maxDilatationOffset`, then back to rest,
/// once (at rest at once under reduced motion).
class Enlarge : public ScaleSwing {
protected:
    void onEnable() override;
    void atSwingStart() override;
    void landed() override;
};
