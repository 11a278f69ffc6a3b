#include "platform/core/ObjectStore.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace engine {

SceneObject& ObjectStore::make(Scene& scene, const std::string& name, SceneObject* parent, bool isTemplate) {
    objects_.push_back(std::make_unique<SceneObject>(scene, name, isTemplate));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o.transform_);
        o.activeInHierarchy_ = !isTemplate && parent->activeInHierarchy_;
    }
    return o;
}

void ObjectStore::add(Component& c) {
    components_.push_back(&c);
    for (auto& list : hookLists_) list.push_back(&c);
    if (lastType_ != c.type_) {
        lastType_ = c.type_;
        lastTypeList_ = &byType_[std::type_index(*c.type_)];
    }
    lastTypeList_->push_back(&c);
}

bool ObjectStore::markDestroyed(SceneObject& object, std::vector<SceneObject*>& subtree) {
    if (object.isDestroyed()) return false;
    collectSubtree(object, subtree);
    for (SceneObject* o : subtree) {
        o->markDestroyed();
        for (const auto& c : o->components()) c->markDestroyed();
    }
    pendingDestroy_.push_back(object.handle());
    anyDestroyed_ = true;
    return true;
}

std::vector<Handle> ObjectStore::takePending() {
    std::vector<Handle> roots;
    roots.swap(pendingDestroy_);
    return roots;
}

void ObjectStore::sweep() {
    anyDestroyed_ = false;
    const auto gone = [](Component* c) { return c->isDestroyed(); };
    std::erase_if(components_, gone);
    for (auto& list : hookLists_) std::erase_if(list, gone);
    for (auto& [type, list] : byType_) std::erase_if(list, gone);
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->isDestroyed(); });
}

Ref<SceneObject> ObjectStore::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->isDestroyed() && !o->isTemplate() && o->activeInHierarchy() && o->name == name) return o->ref();
    return {};
}

std::vector<Ref<SceneObject>> ObjectStore::findWithTag(const std::string& tag) const {
    std::vector<Ref<SceneObject>> out;
    for (const auto& o : objects_)
        if (!o->isDestroyed() && o->activeInHierarchy() && o->tag == tag) out.push_back(o->ref());
    return out;
}

std::vector<SceneObject*> ObjectStore::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

std::size_t ObjectStore::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                  [](const auto& o) { return !o->isTemplate() && !o->isDestroyed(); }));
}

const std::vector<Component*>& ObjectStore::ofType(const std::type_info& type) const {
    static const std::vector<Component*> none;
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? none : it->second;
}

void ObjectStore::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    std::vector<SceneObject*> stack;
    collectSubtree(root, out, stack);
}

void ObjectStore::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out, std::vector<SceneObject*>& stack) {
    stack.assign(1, &root);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->object());
    }
}

}  // namespace engine
