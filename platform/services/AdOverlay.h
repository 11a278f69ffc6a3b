#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

/// Draws the advertising stand-in's ads in the window: the banner strip, the interstitial with its close
/// button and the rewarded video with its countdown, all house ads for the game itself.
class AdOverlay : public Component {
public:
    /// The overlay of the current scene, made on first use.
    static AdOverlay* ensure();
    static inline Ref<AdOverlay> current;

    Ref<SceneObject> banner;
    Ref<RectTransform> bannerRect;
    Ref<SceneObject> interstitial;
    Ref<SceneObject> rewarded;
    Ref<Text> countdown;
    Ref<Text> closeHint;
    Ref<RectTransform> videoPlane;

protected:
    void onUpdate() override;

private:
    bool bannerWasVisible_ = false;
};

}  // namespace engine
