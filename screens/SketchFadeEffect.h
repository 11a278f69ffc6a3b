#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/SpriteRenderer.h"

/// A sprite's fading trail: a copy of the sprite every tenth of a second; each copy stays for `fadeTimer`
/// seconds, fades out in one second and is destroyed. Copies still there when the trail stops go with it.
class SketchFadeEffect : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> sprite;  ///< the sprite whose object is copied (set in the scene)
    float fadeTimer = 5.0f;                      ///< seconds of game time a copy stays unchanged (tunable)

    engine::Routine spriteEffect();
    engine::Routine Fade(engine::Ref<engine::SpriteRenderer> copy);

    /// Copies made and not yet gone.
    std::size_t copiesAlive() const;

protected:
    void onCreate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void removeLeftovers();
    std::vector<engine::Ref<engine::SceneObject>> copies_;
};
