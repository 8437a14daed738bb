#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class TaskScheduler;
class SceneManager;
class AssetError;
class Engine;

/// A platform layer that joins the frame at fixed points (input, physics, drawing). A system
/// leaves the engine it was added to when it is destroyed, and an engine that goes first lets
/// go of its systems: whichever is declared first, neither reaches the other once gone.
class EngineSystem {
public:
    EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    virtual ~EngineSystem();
    virtual void BeginFrame() {}    ///< step 2: input snapshot
    virtual void PhysicsStep() {}   ///< step 4, after every FixedUpdate
    virtual void PreUpdate() {}     ///< step 5, after the late starts and before any Update (screen events)
    virtual void EndFrame() {}      ///< step 8: layout and drawing (before end-of-frame waits)
    virtual void OnSceneUnloaded() {}

private:
    friend class Engine;
    Engine* engine_ = nullptr;  ///< the engine it is added to, if any
};

/// Owns every scene object and runs the logic frame. One Engine is current at a time
/// (Engine::Current()); tests make a fresh one each.
///
/// One logic frame (Step), in this order:
///   1. a pending scene load takes effect (every Awake of the new scene before any Start)
///   2. systems' BeginFrame (input snapshot)
///   3. Start of components that have not started yet
///   4. FixedUpdate of every component, then systems' PhysicsStep (moves, contact callbacks)
///   5. Start of components created during step 4, systems' PreUpdate (screen element events),
///      then Update in creation order
///   6. frame tasks that are due (next-frame, timed and predicate waits; tweens)
///   7. LateUpdate
///   8. systems' EndFrame (layout, draw), then end-of-frame waits
///   9. deferred destruction; a scene load asked for in this frame is latched for step 1
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void Step();
    void Step(int frames) { for (int i = 0; i < frames; ++i) Step(); }
    /// Runs frames until `seconds` of game time have passed (at least one frame).
    void StepSeconds(double seconds);

    /// Not owned; stays until RemoveSystem, the system's destruction or the engine's.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    /// Whether `system` is one of this engine's: a pointer test, for lookups made every query.
    bool HasSystem(const EngineSystem* system) const {
        for (const EngineSystem* s : systems_)
            if (s == system) return true;
        return false;
    }
    template <class T> T* GetSystem() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    template <class F> void ForEachSystem(F f) const {
        auto copy = systems_;
        for (auto* s : copy) f(s);
    }

    TaskScheduler& tasks() { return *tasks_; }
    SceneManager& scenes() { return *scenes_; }

    SceneObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Marks now (Refs read none at once), removes at the end of the frame. Destroying an object
    /// destroys its children; destroying a Transform is not allowed (destroy the object).
    void Destroy(Object* object);
    /// Puts a component on the frame hooks or takes it off, for a type that wants them only at
    /// times (a part while it falls). Its place follows creation order, so its hooks run where
    /// they always would: put on during a hook pass, it runs in that pass if its place is ahead.
    void SetFrameHooks(Component* c, bool on);
    /// Tells every enabled component on an active object that the application gained or lost
    /// the focus; an exception ends only that component's call, with a log line.
    void SendApplicationFocus(bool hasFocus);
    /// Roots of the live hierarchy, in creation order.
    std::vector<SceneObject*> Roots() const;
    /// First active object with the given name (a root name or a '/' path from a root).
    SceneObject* Find(const std::string& nameOrPath) const;
    std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypeHit& hit : IndexOf<T>().hits)
            if (Live(hit.component, includeInactive)) return static_cast<T*>(hit.cast);
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypeHit& hit : IndexOf<T>().hits)
            if (Live(hit.component, includeInactive)) out.push_back(static_cast<T*>(hit.cast));
        return out;
    }
    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t ComponentCount() const;

    /// Which frame step is running, for code that must know (e.g. end-of-frame waits).
    enum class Phase { Idle, SceneLoad, Input, Start, Physics, Update, Tasks, LateUpdate, EndOfFrame, Cleanup };
    Phase phase() const { return phase_; }

    /// Destroys every object not marked to survive scene loads, at once (used by scene loading).
    void DestroySceneObjects();
    /// Called for each hierarchy a template copy or scene built: runs the deferred Awake/OnEnable.
    void ActivateBuilt(SceneObject* root);

    /// Bad data met at run time (an AssetError from a hook, a frame task or a scene load): the
    /// game cannot go on as authored, so unlike other exceptions it is not only logged. The
    /// first is kept, and the Step that met it throws it once its frame is complete.
    void ReportDataError(const AssetError& error);
    /// The first data error of the run, or null.
    const AssetError* dataError() const { return dataError_.get(); }

private:
    friend class SceneObject;
    friend class Component;
    struct PendingStart {
        std::uint64_t order;  ///< the component's creation order, kept for when it is gone
        Ref<Component> component;
    };
    using StartList = std::vector<PendingStart>;
    void Register(Component* c);

    /// The components of one type, in creation order, for the type look-ups: game code asks for
    /// the same few types every frame, and a scan of every component each time is most of a frame.
    struct TypeHit {
        Component* component;
        void* cast;  ///< the component as the looked-up type
    };
    struct TypeIndex {
        std::vector<TypeHit> hits;
        std::uint64_t seenUpTo = 0;  ///< creation order of the last component looked at
    };
    template <class T> const TypeIndex& IndexOf() const {
        TypeIndex& index = typeIndex_[std::type_index(typeid(T))];
        // Catch up with the components registered since the last look-up (the list is in creation order).
        auto from = components_.end();
        while (from != components_.begin() && (*(from - 1))->order_ > index.seenUpTo) --from;
        for (auto it = from; it != components_.end(); ++it)
            if (T* t = dynamic_cast<T*>(*it)) index.hits.push_back({*it, const_cast<void*>(static_cast<const void*>(t))});
        if (!components_.empty()) index.seenUpTo = components_.back()->order_;
        return index;
    }
    static bool Live(const Component* c, bool includeInactive) {
        return !c->IsDestroyed() && (includeInactive || c->isActiveAndEnabled());
    }
    void RunPendingStarts();
    /// A component that just got its OnEnable: one parked before its Start rejoins the pending list.
    void WakeStart(Component* c);
    static void InsertStart(StartList& list, std::size_t from, Component* c);
    void CallHook(void (Component::*hook)());
    void FlushDestroyed();
    void DestroyNow(SceneObject* o);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;   ///< creation order; compacted at step 9
    mutable std::unordered_map<std::type_index, TypeIndex> typeIndex_;  ///< built on first look-up of a type
    std::vector<Component*> hooked_;       ///< the ones that want frame hooks, creation order, compacted with them
    std::size_t hookCursor_ = 0;           ///< the entry a hook pass is at
    std::size_t hookEnd_ = 0;              ///< where that pass stops
    std::uint64_t hookPassOrder_ = 0;      ///< components from this creation order on wait for the next pass; 0: no pass
    /// Components that may start at the next start step, in creation order. One that cannot start
    /// yet (disabled, or on an inactive object) is parked off the list until it is enabled, so
    /// inactive screens cost nothing per frame.
    StartList pendingStart_;
    StartList* startPass_ = nullptr;  ///< the list a start step is walking, if any
    std::size_t startCursor_ = 0;     ///< its current entry
    std::vector<SceneObject*> pendingDestroyObjects_;
    std::vector<Component*> pendingDestroyComponents_;
    std::vector<EngineSystem*> systems_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<SceneManager> scenes_;
    std::uint64_t nextOrder_ = 1;
    Phase phase_ = Phase::Idle;
    std::unique_ptr<AssetError> dataError_;
    bool dataErrorThrown_ = false;
};

// The short forms game code uses.
inline void Destroy(Object* o) { Engine::Current().Destroy(o); }
template <class T> void Destroy(const Ref<T>& r) { if (r) Engine::Current().Destroy(r.Get()); }
/// Keeps the object's hierarchy (from its root) alive across scene loads.
void DontDestroyOnLoad(SceneObject* object);

}  // namespace engine
