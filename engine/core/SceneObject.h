#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectLayer.h"
#include "engine/core/Transform.h"

namespace engine {

class SceneObject;
class TemplateBuilder;
void DontDestroyOnLoad(SceneObject* object);

/// A node of the scene: name, tag, layer, active flag, a Transform and components.
/// Created through the Engine (SceneObject::Create, Instantiate); never deleted directly: Destroy it.
class SceneObject : public Object {
public:
    /// New empty object in the current scene, optionally under a parent.
    static SceneObject* Create(const std::string& name, Transform* parent = nullptr);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    ObjectLayer layer = 0;

    Transform* transform() { return transform_; }
    const Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activation runs Awake (first time) and OnEnable; deactivation runs OnDisable and stops the
    /// frame tasks of every component in the subtree.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    /// Marked to survive scene loads (set on the root of its hierarchy).
    bool dontDestroyOnLoad() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), true));
    }
    /// Attaches an already built component; with runHooks false, Awake/OnEnable wait for Activate().
    Component* AttachComponent(std::unique_ptr<Component> c, bool runHooks);

    /// The first live component that is a T. Answers are kept per type until a component is
    /// added or destroyed: contact handlers ask every step of every pair, mostly for nothing.
    template <class T> T* GetComponent() const {
        const void* key = LookupKey<T>();
        for (const auto& [k, found] : lookups_)
            if (k == key) return static_cast<T*>(found);
        T* found = nullptr;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        lookups_.emplace_back(key, static_cast<void*>(found));
        return found;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then depth-first through the children.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->sceneObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object first, then each parent up to the root.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            const SceneObject* o = t->sceneObject();
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (auto* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Changes whenever a component is added, destroyed or freed; never the same for two objects,
    /// so a list built from one object's components is good while it reads the same.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend void DontDestroyOnLoad(SceneObject*);
    friend class TemplateBuilder;
    SceneObject() = default;

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* c : GetComponents<T>()) out.push_back(c);
        for (Transform* child : transform_->children())
            child->sceneObject()->template CollectInChildren<T>(out, includeInactive);
    }
    void PropagateActivation(bool becameActive);
    void SetActiveHierarchyCache();

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<std::pair<const void*, void*>> lookups_;  ///< GetComponent answers by type
    template <class T> static const void* LookupKey() {
        static const char key = 0;
        return &key;
    }
    void ForgetLookups() const {
        lookups_.clear();
        componentsVersion_ = ++componentsEpoch_;
    }
    static inline std::uint64_t componentsEpoch_ = 0;
    mutable std::uint64_t componentsVersion_ = ++componentsEpoch_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroy_ = false;
    bool hooksDeferred_ = false;  ///< built by a template copy that has not been activated yet
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
