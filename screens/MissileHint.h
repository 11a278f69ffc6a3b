#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

/// A newcomer's hint in the first runs: "Lead the missiles into each other", shown once a missile comes
/// near the plane and gone for the run once the first pair of missiles has met (or the run ends).
class MissileHint : public engine::Component {
public:
    engine::Ref<engine::SceneObject> panel;  ///< the hint's card and text, shown while the hint is up
    int firstRuns = 3;                       ///< runs that show it (tunable)
    float nearDistance = 8.0f;               ///< a missile this near the plane brings it up, world units

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    enum class Stage { waiting, shown, done };
    bool missileNear() const;
    static bool pairMet();
    void setShown(bool shown);
    Stage stage_ = Stage::waiting;
};
