/*
 * Clones objects in three steps: a handle is reserved for the object and each component, the
 * clones are constructed while the registry gives those handles out in the same order, and handles
 * nobody took are released. The remap table pairs each source's key with its copy's handle and is
 * in force only while clones are constructed. Both entry points share the member scratch lists,
 * which each copy refills. Hooks wait behind the scene's build bracket until poses are set.
 */
#include "platform/core/SceneCopier.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/ObjectStore.h"
#include "platform/core/Scene.h"

namespace engine {

// An object with two components and a child with one gives five handles: object, its two
// components, child, its component. `cloneObject` must construct in exactly this order, or a clone
// would get another part's handle.
void SceneCopier::reserveHandles(SceneObject& source) {
    // Depth first, in the order in which the copies are constructed.
    sources_.clear();
    reserved_.clear();
    remap_.clear();
    copies_.clear();
    ObjectStore::collectSubtree(source, sources_, stack_);
    Registry& registry = Registry::current();
    for (SceneObject* s : sources_) {
        reserved_.push_back(registry.reserve());
        remap_.emplace_back(s->handle().key(), reserved_.back());
        for (const auto& c : s->components()) {
            reserved_.push_back(registry.reserve());
            remap_.emplace_back(c->handle().key(), reserved_.back());
        }
    }
    // Only the table is sorted; `reserved_` has to stay in construction order.
    std::sort(remap_.begin(), remap_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// `sources_` and `copies_` run in parallel: with sources A, B, C and C under B, the parent is
// found at index 1 and `copies_[1]` is returned. Depth-first order means it already exists. Not
// for the subtree's root, whose parent is not in `sources_`.
SceneObject* SceneCopier::copiedParent(const SceneObject& s) const {
    const SceneObject* sourceParent = &s.transform().parent()->object();
    const auto at = std::find(sources_.begin(), sources_.end(), sourceParent) - sources_.begin();
    return copies_[static_cast<std::size_t>(at)];
}

SceneObject& SceneCopier::cloneObject(SceneObject& s, SceneObject* copyParent, bool inOneBlock) {
    std::size_t room = 0;
    // Sizes are already rounded to the pool's grain, so components pack end to end: sizes 64 and
    // 32 make 96 bytes, placed at offsets 0 and 64.
    if (inOneBlock)
        for (const auto& comp : s.components()) room += comp->class_->placer ? comp->class_->size : 0;
    SceneObject& c = scene_.makeObject(s.name, copyParent, false, room);
    char* at = c.room();
    c.tag = s.tag;
    c.layer = s.layer;
    c.activeSelf_ = s.activeSelf_;
    // Worked out afresh because a template's own hierarchy flag is always false.
    c.activeInHierarchy_ = c.activeSelf_ && (!copyParent || copyParent->activeInHierarchy_);
    c.transform_.localPosition = s.transform_.localPosition;
    c.transform_.localRotation = s.transform_.localRotation;
    c.transform_.localScale = s.transform_.localScale;
    c.components_.reserve(s.components().size());
    for (const auto& comp : s.components()) {
        // Types without a copy constructor have no cloner; the handle skipped here is released by
        // the caller.
        if (!comp->class_->cloner) {
            Registry::current().skipReserved();  // keep the reserved order in step
            Log::warning(fmt::format("a component on '{}' cannot be copied and was left out", s.name));
            continue;
        }
        ComponentList::Owned clone;
        if (room > 0) {
            clone.reset(comp->class_->placer(*comp, at));
            // Its storage belongs to the object's block, which is freed whole with the object.
            clone->placed_ = true;
            at += comp->class_->size;
        } else {
            clone.reset(comp->class_->cloner(*comp));
        }
        c.attach(std::move(clone), *comp->class_);
    }
    return c;
}

SceneObject& SceneCopier::copy(SceneObject& source, const Vec3& position, const Quat& rotation, SceneObject* parent) {
    reserveHandles(source);
    Registry& registry = Registry::current();
    scene_.beginBuild();
    registry.takeReserved(&reserved_);
    {
        const CopyRemap::Scope remapping(remap_);
        const bool flat = sources_.size() == 1;  // one object: it and its components in one block
        for (SceneObject* s : sources_)
            copies_.push_back(&cloneObject(*s, s == &source ? parent : copiedParent(*s), flat));
    }
    registry.takeReserved(nullptr);
    for (Handle h : reserved_)
        if (!registry.lookup(h)) registry.release(h);  // left-out components

    // Bound before `endBuild`, whose hooks may start another copy and refill `copies_`.
    SceneObject& root = *copies_.front();
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    scene_.endBuild();
    return root;
}

// Opens no build of its own: `copyFlat` holds one open around it.
SceneObject& SceneCopier::copyOneFlat(SceneObject& s, SceneObject& parent) {
    Registry& registry = Registry::current();
    reserved_.clear();
    remap_.clear();
    reserved_.push_back(registry.reserve());
    remap_.emplace_back(s.handle().key(), reserved_.back());
    for (const auto& c : s.components()) {
        reserved_.push_back(registry.reserve());
        remap_.emplace_back(c->handle().key(), reserved_.back());
    }
    // A template's components are made after it, so their keys are mostly in order already.
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(remap_.begin(), remap_.end(), byKey)) std::sort(remap_.begin(), remap_.end(), byKey);
    registry.takeReserved(&reserved_);
    SceneObject* copy = nullptr;
    {
        const CopyRemap::Scope remapping(remap_);
        copy = &cloneObject(s, &parent);
    }
    registry.takeReserved(nullptr);
    // Starts at 1 because the object itself always takes the first handle.
    for (std::size_t i = 1; i < reserved_.size(); ++i)
        if (!registry.lookup(reserved_[i])) registry.release(reserved_[i]);  // left-out components
    return *copy;
}

void SceneCopier::copyFlat(std::span<SceneObject* const> sources, SceneObject& parent, const PoseOf& poseOf,
                           std::vector<Ref<SceneObject>>& out) {
    std::size_t components = 0, missing = 0;
    for (SceneObject* s : sources) components += s ? s->components().size() : 0;
    scene_.beginBuild();
    // Room made once, to the size needed: a field grows no list by doubling (and copying) it.
    scene_.store_.reserve(sources.size(), components);
    Registry::current().reserveRoom(sources.size() + components);
    scene_.builtObjects_.reserve(scene_.builtObjects_.size() + sources.size());
    parent.transform_.ownChildren().reserve(parent.transform_.childCount() + sources.size());
    out.reserve(out.size() + sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Indices count missing entries too: for A, null, B the pose is asked for at 0 and 2, and
        // `out` gains two.
        SceneObject* source = sources[i];
        if (!source) {
            ++missing;
            continue;
        }
        // Not flat after all: copied whole, then put in place in the parent's frame.
        SceneObject& c = source->transform().children().empty()
                             ? copyOneFlat(*source, parent)
                             : copy(*source, Vec3{0.0f}, identityRotation(), &parent);
        // Replaces the whole local pose, scale included, so the template's own scale counts only
        // if `poseOf` returns it.
        const FlatPose pose = poseOf(i, *source);
        c.transform_.localPosition = pose.localPosition;
        c.transform_.localRotation = pose.localRotation;
        c.transform_.localScale = pose.localScale;
        out.push_back(c.ref());
    }
    scene_.endBuild();  // every copy wakes now, in order, already in place
    if (missing > 0) Log::warning(fmt::format("copies of a missing template were asked for and left out: {}", missing));
}

}  // namespace engine
