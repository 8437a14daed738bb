/*
 * Attaches components to scene objects and runs their hooks as objects become active or inactive.
 * AttachComponent starts the hooks of a single new component, while SetActive and
 * PropagateActivation carry a change through a subtree. Both record progress in awoken_ and
 * onEnableCalled_, and both hold the hooks back while hooksDeferred_ is set.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
    return Engine::Current().CreateObject(name, parent);
}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const { return activeInHierarchy_ && !IsDestroyed(); }

bool SceneObject::dontDestroyOnLoad() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->sceneObject()->dontDestroy_;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> c, bool runHooks) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(c));
    // Must come before the hooks: a remembered "none" for this type would hide the new component
    // from GetComponent inside Awake.
    ForgetLookups();
    Engine::Current().Register(raw);
    if (runHooks && activeInHierarchy() && !hooksDeferred_) {
        raw->awoken_ = true;
        raw->Awake();
        // Read again after Awake, which may have disabled or destroyed the component or
        // deactivated the object.
        if (raw->enabled_ && !raw->IsDestroyed() && activeInHierarchy()) {
            raw->onEnableCalled_ = true;
            Engine::Current().WakeStart(raw);
            raw->OnEnable();
        }
    }
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    const bool parentActive = !transform_->parent() || transform_->parent()->sceneObject()->activeInHierarchy();
    // Under an inactive parent only the flag changes; the hooks wait until the parent becomes
    // active and propagation reaches this object.
    if (parentActive) PropagateActivation(active);
}

void SceneObject::PropagateActivation(bool becameActive) {
    const bool parentActive = !transform_->parent() || transform_->parent()->sceneObject()->activeInHierarchy_;
    const bool nowActive = activeSelf_ && parentActive;
    // An unchanged state ends the walk here, leaving the children untouched.
    if (nowActive == activeInHierarchy_) return;
    activeInHierarchy_ = nowActive;
    if (!hooksDeferred_) {
        // Index loop: a hook may add components to this object.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->IsDestroyed()) continue;
            if (becameActive) {
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy_) {
                    c->onEnableCalled_ = true;
                    Engine::Current().WakeStart(c);
                    c->OnEnable();
                }
            } else {
                if (c->onEnableCalled_) {
                    c->onEnableCalled_ = false;
                    c->OnDisable();
                }
                // Also reached by components that never had OnEnable, such as disabled ones, so
                // their tasks stop too.
                c->StopAllTasks();
            }
        }
    }
    auto children = transform_->children();  // a hook may reparent
    for (Transform* child : children) {
        SceneObject* o = child->sceneObject();
        // A child switched off by its own flag is inactive whatever its parent does, so its
        // subtree is skipped.
        if (o->activeSelf_) o->PropagateActivation(becameActive);
    }
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Stored on the root, where dontDestroyOnLoad() looks, so marking a child marks its whole
    // hierarchy.
    object->transform()->root()->sceneObject()->dontDestroy_ = true;
}

}  // namespace engine
