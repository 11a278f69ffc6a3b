#include "platform/core/ObjectStore.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Component.h"

namespace engine {

namespace {

// The path down from the root, with the next child to visit at each level: as deep as the hierarchy, however
// many children a level has (a cloud field's 35,000). `visit` meets a parent before its children, in sibling
// order, and must leave the hierarchy as it is.
template <class Visit>
void walkSubtree(SceneObject& root, ObjectStore::Walk& path, Visit&& visit) {
    visit(root);
    path.assign(1, {&root, 0});
    while (!path.empty()) {
        auto& [o, next] = path.back();
        const auto& children = o->transform().children();
        if (next == children.size()) {
            path.pop_back();
            continue;
        }
        SceneObject& child = children[next++]->object();
        visit(child);
        if (!child.transform().children().empty()) path.emplace_back(&child, 0);
    }
}

/// Drops the entries for which `gone` holds from `list`, looking only from `from` on (no earlier entry is
/// gone), and tells each entry that moves its new place.
template <class List, class Gone, class SlotOf>
void compactFrom(List& list, std::uint32_t from, Gone gone, SlotOf slotOf) {
    if (from >= list.size()) return;
    std::size_t kept = from;
    for (std::size_t i = from; i < list.size(); ++i) {
        if (gone(list[i])) continue;
        if (kept != i) {
            list[kept] = std::move(list[i]);
            slotOf(list[kept]) = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    list.resize(kept);
}

bool gone(Component* c) { return c->isDestroyed(); }

}  // namespace

// Where the lists keep each entry's place (the store is their friend).
std::uint32_t& ObjectStore::allSlot(Component* c) { return c->allSlot_; }
std::uint32_t& ObjectStore::typeSlot(Component* c) { return c->typeSlot_; }
std::uint32_t& ObjectStore::storeSlot(const std::unique_ptr<SceneObject>& o) { return o->storeSlot_; }

SceneObject& ObjectStore::make(Scene& scene, const std::string& name, SceneObject* parent, bool isTemplate,
                               std::size_t room) {
    objects_.emplace_back(SceneObject::make(room, scene, name, isTemplate));
    SceneObject& o = *objects_.back();
    o.storeSlot_ = static_cast<std::uint32_t>(objects_.size() - 1);
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.ownChildren().push_back(&o.transform_);
        o.activeInHierarchy_ = !isTemplate && parent->activeInHierarchy_;
    }
    return o;
}

void ObjectStore::add(Component& c) {
    c.allSlot_ = static_cast<std::uint32_t>(components_.size());
    components_.push_back(&c);
    constexpr std::uint8_t kBits[3] = {Component::kFixed, Component::kUpdate, Component::kLate};
    for (int h = 0; h < 3; ++h)
        if (c.class_->frameHooks & kBits[h]) hookLists_[h].push_back(&c);
    if (lastType_ != c.class_->type) {
        lastType_ = c.class_->type;
        lastTypeList_ = &byType_[std::type_index(*lastType_)];  // map nodes never move: the list stays put
    }
    c.typeList_ = lastTypeList_;
    c.typeSlot_ = static_cast<std::uint32_t>(lastTypeList_->items.size());
    lastTypeList_->items.push_back(&c);
}

void ObjectStore::reserve(std::size_t objects, std::size_t components) {
    objects_.reserve(objects_.size() + objects);
    components_.reserve(components_.size() + components);
}

bool ObjectStore::markDestroyed(SceneObject& object, std::vector<SceneObject*>& subtree) {
    if (object.isDestroyed()) return false;
    collectSubtree(object, subtree, walk_);
    doomed_.insert(doomed_.end(), subtree.begin(), subtree.end());
    for (SceneObject* o : subtree) {
        o->markDestroyed();
        for (const auto& c : o->components()) {
            c->markDestroyed();
            c->destroyMarked();
        }
    }
    pendingDestroy_.push_back(object.handle());
    anyDestroyed_ = true;
    return true;
}

// The walk of `collectSubtree`, marking each object as it is reached: a cloud field is read once, not twice.
bool ObjectStore::markWholeHierarchy(SceneObject& root, std::vector<SceneObject*>& going,
                                     std::vector<Component*>& withRoutines) {
    if (root.isDestroyed()) return false;
    const std::size_t first = going.size();
    const auto mark = [&](SceneObject& o) {
        going.push_back(&o);
        o.markDestroyed();
        for (const auto& c : o.components()) {
            c->markDestroyed();
            if (c->routinesStarted_) withRoutines.push_back(c.get());
        }
    };
    walkSubtree(root, walk_, mark);
    doomed_.insert(doomed_.end(), going.begin() + static_cast<std::ptrdiff_t>(first), going.end());
    pendingDestroy_.push_back(root.handle());
    anyDestroyed_ = true;
    return true;
}

void ObjectStore::takePending(std::vector<Handle>& out) {
    out.clear();
    out.swap(pendingDestroy_);
}

void ObjectStore::sweep() {
    anyDestroyed_ = false;
    // Only components that want a frame hook stay in these lists for long: they are short.
    for (auto& list : hookLists_) std::erase_if(list, gone);

    if (doomed_.size() * 4 > objects_.size()) {
        sweepAll();  // a reload: walking every list once is cheaper than finding each place
        return;
    }
    for (SceneObject* o : doomed_) {
        o->registry_->prefetch(o->handle_);  // released once the lists are done with it
        for (const auto& c : o->components()) {
            c->registry_->prefetch(c->handle_);
            if (c->allSlot_ == Component::kNoSlot) continue;    // a template's: never entered in the lists
            if (components_[c->allSlot_] != c.get()) continue;  // met already: its object is in the list twice
            components_[c->allSlot_] = nullptr;
            ++componentHoles_;
            auto at = std::find_if(doomedTypes_.begin(), doomedTypes_.end(),
                                   [&c](const DoomedType& entry) { return entry.list == c->typeList_; });
            if (at == doomedTypes_.end()) {
                doomedTypes_.push_back(DoomedType{c->typeList_, c->typeSlot_, c->typeSlot_, 1});
                continue;
            }
            at->first = std::min(at->first, c->typeSlot_);
            at->last = std::max(at->last, c->typeSlot_);
            ++at->count;
        }
    }
    // The components' lists first: their memory goes with their objects'. The list of all of them is
    // closed up only once half of it is empty places, so that removal costs the same wherever it happens.
    if (componentHoles_ * 2 > components_.size()) {
        compactFrom(
            components_, 0, [](Component* c) { return c == nullptr; }, allSlot);
        componentHoles_ = 0;
    }
    for (const DoomedType& t : doomedTypes_) sweepType(*t.list, t.first, t.last, t.count);
    doomedTypes_.clear();
    // Then the objects' memory, leaving empty places: the list is closed up only once half of it is
    // empty, so that an explosion's removal does not move every object made after it. The places are
    // read first: an object destroyed before its parent is in the list twice.
    doomedSlots_.clear();
    for (SceneObject* o : doomed_) doomedSlots_.push_back(o->storeSlot_);
    doomed_.clear();
    for (const std::uint32_t slot : doomedSlots_) {
        if (!objects_[slot]) continue;
        objects_[slot].reset();
        ++objectHoles_;
    }
    if (objectHoles_ * 2 > objects_.size()) {
        compactFrom(
            objects_, 0, [](const std::unique_ptr<SceneObject>& o) { return o == nullptr; }, storeSlot);
        objectHoles_ = 0;
    }
}

void ObjectStore::sweepType(TypeList& list, std::uint32_t first, std::uint32_t last, std::uint32_t count) {
    if (first == list.head && last - first + 1 == count) {
        // The oldest went, side by side (a frame's finished effects): nothing after them moves.
        list.head += count;
        if (std::size_t{list.head} * 2 > list.items.size()) closeUpFront(list);
        return;
    }
    compactFrom(list.items, first, gone, typeSlot);
}

void ObjectStore::closeUpFront(TypeList& list) {
    if (list.head == 0) return;
    list.items.erase(list.items.begin(), list.items.begin() + list.head);
    list.head = 0;
    for (std::uint32_t i = 0; i < list.items.size(); ++i) list.items[i]->typeSlot_ = i;
}

void ObjectStore::sweepAll() {
    doomed_.clear();
    // One walk over the objects, reading each destroyed one once: its components' places are emptied and its
    // memory goes, in creation order. The lists are then closed up over their empty places alone, without
    // reading what they point to again (a reload frees a cloud field of 35,000).
    for (auto& o : objects_) {
        if (!o || !o->isDestroyed()) continue;
        for (const auto& c : o->components()) {
            if (c->allSlot_ == Component::kNoSlot) continue;  // a template's: never entered in the lists
            if (components_[c->allSlot_] == c.get()) components_[c->allSlot_] = nullptr;
            if (auto& typed = c->typeList_->items[c->typeSlot_]; typed == c.get()) typed = nullptr;
        }
        o.reset();
    }
    const auto empty = [](const auto& entry) { return entry == nullptr; };
    compactFrom(components_, 0, empty, allSlot);
    componentHoles_ = 0;
    for (auto& [type, list] : byType_) {
        // Its removed front goes too: the survivors take their places from the start.
        std::uint32_t at = 0;
        for (std::size_t i = list.head; i < list.items.size(); ++i) {
            if (Component* c = list.items[i]) {
                c->typeSlot_ = at;
                list.items[at++] = c;
            }
        }
        list.items.resize(at);
        list.head = 0;
    }
    compactFrom(objects_, 0, empty, storeSlot);
    objectHoles_ = 0;
}

Ref<SceneObject> ObjectStore::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o && !o->isDestroyed() && !o->isTemplate() && o->activeInHierarchy() && o->name == name) return o->ref();
    return {};
}

std::vector<Ref<SceneObject>> ObjectStore::findWithTag(const std::string& tag) const {
    std::vector<Ref<SceneObject>> out;
    for (const auto& o : objects_)
        if (o && !o->isDestroyed() && o->activeInHierarchy() && o->tag == tag) out.push_back(o->ref());
    return out;
}

std::vector<SceneObject*> ObjectStore::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

std::size_t ObjectStore::objectCount() const {
    return static_cast<std::size_t>(std::count_if(
        objects_.begin(), objects_.end(), [](const auto& o) { return o && !o->isTemplate() && !o->isDestroyed(); }));
}

std::span<Component* const> ObjectStore::ofType(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? std::span<Component* const>{} : it->second.live();
}

void ObjectStore::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    Walk path;
    collectSubtree(root, out, path);
}

void ObjectStore::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out, Walk& path) {
    walkSubtree(root, path, [&](SceneObject& o) { out.push_back(&o); });
}

}  // namespace engine
