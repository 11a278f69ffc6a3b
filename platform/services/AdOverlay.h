#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

/// What the house ads show of the game they advertise: its own words and pictures, handed in by the
/// scene. The frame around them (the panel, the "Ad" tag, the close button, the video's countdown) is
/// the stand-in's own. An empty picture leaves its element out.
struct HouseAd {
    std::string title;  ///< large on both cards
    std::string logo;   ///< picture above the title
    std::string bannerText;
    std::string bannerTag;   ///< the small line under the banner's text
    std::string bannerIcon;  ///< picture at the banner's left end
    std::string interstitialHeadline;
    std::vector<std::string> interstitialPictures;  ///< a row across the interstitial, left to right
    std::string interstitialPitch;
    std::string interstitialCallToAction;
    std::string videoPicture;  ///< crosses the rewarded video while it plays

    bool operator==(const HouseAd&) const = default;
};

/// Draws the advertising stand-in's ads in the window: the banner strip, the interstitial with its close
/// button and the rewarded video with its countdown, all house ads for the game itself.
class AdOverlay : public Component {
public:
    /// The overlay of the current scene, made on first use.
    static AdOverlay* ensure();
    static inline Ref<AdOverlay> current;

    /// What the house ads show; an overlay already on screen is rebuilt with it at once.
    static void setHouseAd(HouseAd ad);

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
    void build();
    /// Shows what the SDK has on screen.
    void follow();
    bool bannerWasVisible_ = false;
};

}  // namespace engine
