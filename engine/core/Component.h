#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;
struct TypeInfo;
class TemplateBuilder;

/// Behaviour attached to a scene object. The engine calls the hooks in the frame order of
/// Engine::Step. Awake runs when the component is created on an active object (or when its
/// object first becomes active); Start is deferred to the next start step.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject* sceneObject() const { return owner_; }
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    /// Runs the task at once up to its first wait; it then belongs to this component and ends
    /// with it (destroy, StopAllTasks, or its object being deactivated).
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    /// The registered type of this component (set when created through the registry or AddComponent).
    const TypeInfo* typeInfo() const { return type_; }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults note that the type has no such hook, and the engine stops calling it for
    // this component (an override never calls them).
    virtual void Update() { emptyHooks_ |= kNoUpdate; }
    virtual void LateUpdate() { emptyHooks_ |= kNoLateUpdate; }
    virtual void FixedUpdate() { emptyHooks_ |= kNoFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
    /// The application's window gained (true) or lost (false) the focus: a phone sending the
    /// game to the background, a desktop window left or closed. On enabled components of active objects.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    /// Whether the engine calls Update/LateUpdate/FixedUpdate on this type at all; components
    /// that only react to events return false and cost nothing per frame.
    virtual bool WantsFrameHooks() const { return true; }
    /// Whether contacts are delivered to this component at all: false only where its type is
    /// known to keep every contact hook of Component (see HasContactHooks).
    bool wantsContacts() const { return contactHooks_; }

    /// Whether T, or a class between it and Component, overrides a contact hook. A hook that
    /// cannot be looked at from here (a private override) counts as overridden.
    template <class T> static constexpr bool HasContactHooks() {
        constexpr bool keepsAll = requires {
            requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider*)>;
            requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider*)>;
            requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider*)>;
            requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
            requires std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>;
            requires std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>;
        };
        return !keepsAll;
    }

private:
    friend class SceneObject;
    friend class Engine;
    friend class TemplateBuilder;
    SceneObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  ///< the owner's, kept here: asked for on every hot path
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  ///< OnEnable ran and OnDisable has not yet
    bool startParked_ = false;     ///< not started and off the pending list until it is next enabled
    bool frameHooks_ = true;       ///< WantsFrameHooks(), asked once at registration
    static constexpr std::uint8_t kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4;
    std::uint8_t emptyHooks_ = 0;  ///< frame hooks found to be the empty defaults
    bool contactHooks_ = true;     ///< from the registered type at registration; unknown types get contacts
    std::uint64_t order_ = 0;      ///< creation order, for Update order
    std::vector<std::uint64_t> tasks_;
};

}  // namespace engine
