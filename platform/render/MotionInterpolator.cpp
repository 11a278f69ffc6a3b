#include "platform/render/MotionInterpolator.h"

#include "platform/core/Context.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRegistry.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {
namespace {

/// The roots that jumped in the step that runs now.
struct Jumps {
    std::vector<Handle> roots;
};

}  // namespace

void MotionInterpolator::jumped(Transform& transform) {
    if (!Time::inFixedStep()) return;  // moved outside the steps: drawn where it is anyway
    Context::current().part<Jumps>().roots.push_back(transform.root().object().handle());
}

void MotionInterpolator::track(Transform& root) {
    Motion& m = motions_[&root];
    if (m.began == step_) return;  // a root of several drawn things
    m.object = root.object().handle();
    m.fromPosition = root.localPosition;
    m.fromRotation = root.localRotation;
    m.began = step_;
}

void MotionInterpolator::stepBegins(Scene& scene) {
    Context::current().part<Jumps>().roots.clear();
    if (!enabled_) return;
    ++step_;
    // What can be drawn where its transform is: the moving sprites, the grids' parents, the cameras, the
    // tiled quads. Particles are not: each keeps its own world place from the frame it was emitted in.
    SpriteRegistry& registry = SpriteRegistry::current();
    for (SpriteRenderer* sprite : registry.moving()) track(sprite->transform().root());
    for (const auto& [parent, grid] : registry.grids())
        if (parent) track(const_cast<Transform&>(*parent).root());
    for (const auto list : {scene.all<Camera>(), scene.all<QuadRenderer>()})
        for (Component* c : list)
            if (c->isActiveAndEnabled()) track(c->transform().root());
    // Roots no longer drawn are forgotten (their transforms may be gone by the next step).
    std::erase_if(motions_, [this](const auto& entry) { return entry.second.began != step_; });
}

void MotionInterpolator::stepEnded() {
    if (!enabled_) return;
    for (auto& [root, m] : motions_) {
        if (m.began != step_ || !Registry::find(m.object)) continue;
        m.toPosition = root->localPosition;
        m.toRotation = root->localRotation;
        m.ended = step_;
    }
    // Left for the next step's start to clear: every renderer of the context reads them.
    for (Handle h : Context::current().part<Jumps>().roots)
        if (auto* object = static_cast<SceneObject*>(Registry::find(h)))
            if (auto it = motions_.find(&object->transform()); it != motions_.end()) {
                it->second.fromPosition = it->second.toPosition;
                it->second.fromRotation = it->second.toRotation;
            }
}

void MotionInterpolator::apply(float fraction) {
    saved_.clear();
    if (!enabled_) return;
    for (auto& [constRoot, m] : motions_) {
        if (m.ended != step_ || !Registry::find(m.object)) continue;
        auto* root = const_cast<Transform*>(constRoot);
        // What was moved since the step (by a frame hook, or put somewhere new) is drawn where it is.
        const bool position = root->localPosition == m.toPosition && m.fromPosition != m.toPosition;
        const bool rotation = root->localRotation == m.toRotation && m.fromRotation != m.toRotation;
        if (!position && !rotation) continue;
        saved_.push_back(Saved{root, root->localPosition, root->localRotation});
        if (position) root->localPosition = glm::mix(m.fromPosition, m.toPosition, fraction);
        if (rotation) root->localRotation = glm::slerp(m.fromRotation, m.toRotation, fraction);
    }
}

void MotionInterpolator::restore() {
    for (const Saved& s : saved_) {
        s.root->localPosition = s.position;
        s.root->localRotation = s.rotation;
    }
    saved_.clear();
}

}  // namespace engine
