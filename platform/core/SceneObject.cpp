#include "platform/core/SceneObject.h"

#include "platform/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string objectName, bool isTemplate)
    : name(std::move(objectName)), scene_(&scene), activeInHierarchy_(!isTemplate), isTemplate_(isTemplate) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive(true);
}

void SceneObject::keepAcrossReloads() {
    transform_.root().object().kept_ = true;
    kept_ = true;
}

void SceneObject::parentChanged() { refreshActive(true); }

void SceneObject::refreshActive(bool notify) {
    const Transform* parent = transform_.parent();
    const bool parentActive = parent ? parent->object().activeInHierarchy_ : true;
    const bool now = activeSelf_ && parentActive && !isTemplate_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (notify && !isDestroyed()) scene_->activationChanged(*this, now);
    const std::vector<Transform*> children = transform_.children();  // hooks may reparent
    for (Transform* child : children) child->object().refreshActive(notify);
}

Component& SceneObject::attach(std::unique_ptr<Component> c, Component* (*cloner)(const Component&),
                               const std::type_info& type) {
    c->object_ = this;
    c->cloner_ = cloner;
    c->type_ = &type;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!isTemplate_) scene_->registerComponent(ref);
    return ref;
}

}  // namespace engine
