/*
 * Drives the logic frame and the lifetime of objects and components. Step moves the clock, then
 * goes through scene load, input, starts, physics, updates, tasks, drawing and cleanup, and calls
 * the component hooks through Guarded. Register numbers components as they arrive, so the
 * component, hook and start lists stay sorted by creation order, which the binary searches and the
 * running passes rely on. Destroy only marks and queues; FlushDestroyed later runs the last hooks
 * and frees the memory, so raw pointers held during a pass stay valid until then.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Engine* current = nullptr;

// Falls back to the language's own type name, whose spelling depends on the toolchain, for a
// component whose type is not registered.
const char* TypeName(const Component* c) {
    return c->typeInfo() ? c->typeInfo()->name.c_str() : typeid(*c).name();
}

/// A hook that throws ends that call only, with a log line naming the component; the frame goes
/// on. Bad data is also kept for the run to end on.
template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
    // Exceptions that are neither AssetError nor derived from std::exception are not caught here
    // and unwind the whole frame.
    try {
        f();
    } catch (const AssetError& e) {
        Log::Error("{}.{} on \"{}\" met bad game data: {}", TypeName(c), hook, c->sceneObject()->name, e.what());
        if (Engine::HasCurrent()) Engine::Current().ReportDataError(e);
    } catch (const std::exception& e) {
        Log::Error("{}.{} on \"{}\" threw: {}", TypeName(c), hook, c->sceneObject()->name, e.what());
    }
}
}  // namespace

// Both members are built before the check and before current is set, so their constructors cannot
// reach this engine through Current(). A second engine throws here and leaves the first one
// current.
Engine::Engine() : tasks_(std::make_unique<TaskScheduler>()), scenes_(std::make_unique<SceneManager>()) {
    if (current) throw std::logic_error("only one Engine may exist at a time");
    current = this;
    Time::Reset();
}

EngineSystem::~EngineSystem() {
    if (engine_) engine_->RemoveSystem(this);
}

Engine::~Engine() {
    phase_ = Phase::Cleanup;
    // Destroy marks a root's whole subtree and only queues it, so objects_ does not change under
    // this loop.
    for (auto& o : objects_)
        if (!o->transform()->parent()) Destroy(o.get());
    // Runs while current and the scheduler still exist, because OnDisable and OnDestroy may use
    // both.
    FlushDestroyed();
    tasks_->StopAll();
    tasks_.reset();
    // Systems that outlive the engine must not reach back into it.
    for (EngineSystem* s : systems_) s->engine_ = nullptr;
    systems_.clear();
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no Engine exists");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::AddSystem(EngineSystem* system) {
    // A system belongs to one engine at a time, so adding it here takes it off another. Adding it
    // twice keeps its first place in the call order.
    if (system->engine_ && system->engine_ != this) system->engine_->RemoveSystem(system);
    system->engine_ = this;
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    if (system->engine_ == this) system->engine_ = nullptr;
    std::erase(systems_, system);
}

void Engine::ReportDataError(const AssetError& error) {
    // Only the first error is kept; later ones are often its consequences and have been logged by
    // the callers here.
    if (!dataError_) dataError_ = std::make_unique<AssetError>(error);
}

SceneObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    auto o = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject* raw = o.get();
    raw->name = name;
    objects_.push_back(std::move(o));
    // The Transform is wired by hand and does not go through Register: it joins neither the hook
    // list nor the start list. Its flags say that Awake, OnEnable and Start are already done, so
    // ActivateBuilt and the start steps leave it alone.
    auto t = std::make_unique<Transform>();
    Transform* tr = t.get();
    t->owner_ = raw;
    t->transform_ = tr;
    t->awoken_ = t->started_ = t->onEnableCalled_ = true;
    t->contactHooks_ = Component::HasContactHooks<Transform>();
    raw->components_.push_back(std::move(t));
    raw->transform_ = tr;
    if (parent) {
        tr->parent_ = parent;
        parent->children_.push_back(tr);
        // A child made under a hierarchy that is still being built inherits the deferral, which
        // ActivateBuilt clears for the whole tree.
        raw->activeInHierarchy_ = parent->sceneObject()->activeInHierarchy();
        raw->hooksDeferred_ = parent->sceneObject()->hooksDeferred_;
    }
    return raw;
}

void Engine::SendApplicationFocus(bool hasFocus) {
    // Index loop: a handler may create components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        Guarded(c, "OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
    }
}

// Needs a fully constructed component: inside a base constructor, the virtual call and typeid
// would see the base class only. Orders start at 1 and only grow, so appending keeps the lists
// sorted and leaves 0 free to mean "no pass" in hookPassOrder_.
void Engine::Register(Component* c) {
    c->order_ = nextOrder_++;
    c->frameHooks_ = c->WantsFrameHooks();
    if (!c->type_) c->type_ = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    // type_ is the exact type here (the registry's, or the one a template copy was made from).
    c->contactHooks_ = !c->type_ || c->type_->contactHooks;
    components_.push_back(c);
    if (c->frameHooks_) hooked_.push_back(c);
    // Disabled and inactive components are queued too; the next start step parks them.
    pendingStart_.push_back(PendingStart{c->order_, Ref<Component>(c)});
}

std::size_t Engine::ComponentCount() const {
    return std::count_if(components_.begin(), components_.end(), [](Component* c) { return c != nullptr; });
}

void Engine::Destroy(Object* object) {
    // A second Destroy of the same object does nothing, so it is queued only once.
    if (!object || object->IsDestroyed()) return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the Transform of \"{}\" is not allowed; destroy the object", t->sceneObject()->name);
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        // Mark the whole subtree now, so every Ref into it reads none at once.
        std::vector<SceneObject*> stack{o};
        while (!stack.empty()) {
            SceneObject* s = stack.back();
            stack.pop_back();
            // A child destroyed earlier already has its own queue entry and a marked subtree.
            if (s->IsDestroyed()) continue;
            s->ForgetLookups();
            for (auto& c : s->components_) {
                c->StopAllTasks();
                c->MarkDestroyed();
            }
            s->MarkDestroyed();
            for (Transform* child : s->transform_->children()) stack.push_back(child->sceneObject());
        }
        pendingDestroyObjects_.push_back(o);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        c->StopAllTasks();
        c->MarkDestroyed();
        if (c->owner_) c->owner_->ForgetLookups();
        pendingDestroyComponents_.push_back(c);
    }
}

// Searches only from `from` on, so entries a pass has already visited are left alone. With orders
// 3, 7, 9 and from 0, order 5 goes in before 7.
void Engine::InsertStart(StartList& list, std::size_t from, Component* c) {
    auto at = std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(from), list.end(), c->order_,
                               [](const PendingStart& p, std::uint64_t order) { return p.order < order; });
    list.insert(at, PendingStart{c->order_, Ref<Component>(c)});
}

void Engine::WakeStart(Component* c) {
    if (!c->startParked_) return;
    c->startParked_ = false;
    // Woken by a Start earlier in the same step: it starts later in that step, as if it had
    // waited in the list all along.
    if (startPass_ && startCursor_ < startPass_->size()) {
        // With the pass at order 4, a woken component of order 6 is inserted ahead and starts in
        // this pass; one of order 2 has missed its place and goes to the next start step.
        if (c->order_ > (*startPass_)[startCursor_].order) {
            InsertStart(*startPass_, startCursor_ + 1, c);
            return;
        }
    }
    InsertStart(pendingStart_, 0, c);
}

void Engine::RunPendingStarts() {
    // Start may create components; they join the next start step.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    startPass_ = &pending;
    // Walks by index because WakeStart may insert into this list, and move its storage, while a
    // Start is running.
    for (startCursor_ = 0; startCursor_ < pending.size(); ++startCursor_) {
        Component* c = pending[startCursor_].component.Get();
        if (!c || c->started_) continue;
        if (!c->awoken_ || !c->isActiveAndEnabled()) {
            c->startParked_ = true;  // starts when first enabled
            continue;
        }
        // Set before the call, so a Start that throws is not tried again and the component still
        // gets its frame hooks.
        c->started_ = true;
        Guarded(c, "Start", [c] { c->Start(); });
    }
    startPass_ = nullptr;
}

void Engine::CallHook(void (Component::*hook)()) {
    const char* name = hook == &Component::Update ? "Update" : hook == &Component::LateUpdate ? "LateUpdate" : "FixedUpdate";
    // The empty defaults in Component set these bits when first called, so a type without the hook
    // costs one call per component. Bits 1 and 2 together make 3, which skips Update and
    // LateUpdate but not FixedUpdate, whose bit is 4.
    const std::uint8_t empty = hook == &Component::Update       ? Component::kNoUpdate
                               : hook == &Component::LateUpdate ? Component::kNoLateUpdate
                                                                : Component::kNoFixedUpdate;
    // Only the components that want frame hooks: most (transforms, renderers, colliders) never do.
    // Components added during the pass wait for their Start; ones put on or off the hooks during
    // it move the cursor and the end along (SetFrameHooks).
    hookEnd_ = hooked_.size();
    hookPassOrder_ = nextOrder_;
    for (hookCursor_ = 0; hookCursor_ < hookEnd_; ++hookCursor_) {
        Component* c = hooked_[hookCursor_];
        if (!c || (c->emptyHooks_ & empty) || !c->started_ || !c->enabled_ || c->IsDestroyed()) continue;
        if (!c->owner_->activeInHierarchy_) continue;
        Guarded(c, name, [c, hook] { (c->*hook)(); });
    }
    hookPassOrder_ = 0;
}

void Engine::SetFrameHooks(Component* c, bool on) {
    if (!c || c->frameHooks_ == on) return;
    c->frameHooks_ = on;
    const auto at = std::lower_bound(hooked_.begin(), hooked_.end(), c->order_,
                                     [](const Component* h, std::uint64_t order) { return h->order_ < order; });
    const auto k = static_cast<std::size_t>(at - hooked_.begin());
    // Outside a pass hookPassOrder_ is 0, so this is false. It is also false for a component
    // registered during the pass, whose entry lies beyond hookEnd_ and must not move it.
    const bool inPass = hookPassOrder_ != 0 && c->order_ < hookPassOrder_;
    if (on) {
        hooked_.insert(at, c);
        if (!inPass) return;
        ++hookEnd_;
        // Say the list holds orders 2, 5, 9 and the pass is at 5, index 1. Putting on order 3
        // shifts 5 to index 2, and the cursor follows, so 5 is not called twice. Order 7 would
        // land ahead and run in this pass.
        if (k <= hookCursor_) ++hookCursor_;  // its place is behind: the pass goes on where it was
    } else {
        if (at == hooked_.end() || *at != c) return;
        hooked_.erase(at);
        if (!inPass) return;
        --hookEnd_;
        // If the component at the cursor takes itself off, the next entry slides into its index;
        // stepping back keeps the loop from skipping that entry.
        if (k <= hookCursor_) --hookCursor_;  // wraps below the first entry; the loop's step brings it back
    }
}

void Engine::Step() {
    // The first frame leaves the clock where it stands, so it runs at the starting time, though
    // deltaTime is already a full step.
    if (Time::frameCount > 0) {
        Time::deltaTime = Time::kFixedStep * Time::timeScale;
        Time::unscaledDeltaTime = Time::kFixedStep;
        // Sum in double from the exact step, so 60 frames are one second to the last bit we care about.
        Time::timeAsDouble += (1.0 / 60.0) * static_cast<double>(Time::timeScale);
        Time::unscaledTime += 1.0 / 60.0;
    } else {
        Time::deltaTime = Time::kFixedStep * Time::timeScale;
    }
    // Taken afresh from the double each frame, so float rounding does not build up.
    Time::time = static_cast<float>(Time::timeAsDouble);
    ++Time::frameCount;

    phase_ = Phase::SceneLoad;
    try {
        scenes_->ApplyPendingLoad();
    } catch (const AssetError& e) {
        Log::Error("Loading a scene met bad game data: {}", e.what());
        ReportDataError(e);
    }
    phase_ = Phase::Input;
    for (auto* s : systems_) s->BeginFrame();
    phase_ = Phase::Start;
    RunPendingStarts();
    phase_ = Phase::Physics;
    CallHook(&Component::FixedUpdate);
    for (auto* s : systems_) s->PhysicsStep();
    phase_ = Phase::Update;
    // Also starts components created by a Start in the first pass, so they get their Start before
    // this frame's Update.
    RunPendingStarts();
    for (auto* s : systems_) s->PreUpdate();
    CallHook(&Component::Update);
    phase_ = Phase::Tasks;
    tasks_->RunDue();
    phase_ = Phase::LateUpdate;
    CallHook(&Component::LateUpdate);
    phase_ = Phase::EndOfFrame;
    for (auto* s : systems_) s->EndFrame();
    tasks_->RunEndOfFrame();
    phase_ = Phase::Cleanup;
    FlushDestroyed();
    phase_ = Phase::Idle;
    // Thrown after cleanup and with the phase back at Idle, so the engine is left between frames.
    // It is thrown once; a caller that catches it can step on, and dataError() still returns the
    // error.
    if (dataError_ && !dataErrorThrown_) {
        dataErrorThrown_ = true;
        throw AssetError(*dataError_);
    }
}

void Engine::StepSeconds(double seconds) {
    // The small margin keeps a rounded sum just short of the target from costing an extra frame.
    // Scaled time is counted: at timeScale 0.5 one second takes 120 frames, plus one if the engine
    // has not stepped yet, since its first frame adds no time.
    const double end = Time::timeAsDouble + seconds - 1e-9;
    do Step();
    while (Time::timeAsDouble < end);
}

// Runs the hooks only and frees nothing. Each object gets every OnDisable before its first
// OnDestroy, so its components can still reach each other. The Transform is filtered out by type
// because CreateObject sets its flags.
void Engine::DestroyNow(SceneObject* o) {
    // Children first, so a parent's OnDestroy still finds nothing half-gone above it.
    auto children = o->transform_->children();
    for (Transform* child : children) DestroyNow(child->sceneObject());
    for (auto& c : o->components_) {
        if (c->onEnableCalled_ && !dynamic_cast<Transform*>(c.get())) {
            c->onEnableCalled_ = false;
            Guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (auto& c : o->components_)
        if (c->awoken_ && !dynamic_cast<Transform*>(c.get())) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more: loop until nothing is pending.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        std::vector<Component*> deleted;
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (Component* c : comps) {
            SceneObject* o = c->owner_;
            if (o->IsDestroyed()) continue;  // goes with its object below
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                Guarded(c, "OnDisable", [c] { c->OnDisable(); });
            }
            if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            deleted.push_back(c);
        }
        // Taken after the component hooks above, so objects they destroyed go in this same round;
        // anything destroyed from here on waits for the next one.
        auto objs = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        std::vector<SceneObject*> doomed;
        for (SceneObject* o : objs) {
            DestroyNow(o);
            // If a child and then its parent were destroyed in one frame, the child comes first in
            // the queue. Unlinking it here keeps the parent's walk from running its hooks a second
            // time.
            if (Transform* p = o->transform_->parent_) std::erase(p->children_, o->transform_);
            o->transform_->parent_ = nullptr;
            std::vector<SceneObject*> stack{o};
            while (!stack.empty()) {
                SceneObject* s = stack.back();
                stack.pop_back();
                doomed.push_back(s);
                for (auto& c : s->components_) deleted.push_back(c.get());
                for (Transform* child : s->transform_->children_) stack.push_back(child->sceneObject());
            }
        }
        // One pass over the component list, however many went.
        std::sort(deleted.begin(), deleted.end());
        // The lists of raw pointers are purged before the owning pointers let go below. The type
        // indexes keep their seenUpTo, since creation orders are not reused.
        std::erase_if(components_, [&](Component* c) { return std::binary_search(deleted.begin(), deleted.end(), c); });
        std::erase_if(hooked_, [&](Component* c) { return std::binary_search(deleted.begin(), deleted.end(), c); });
        for (auto& [type, index] : typeIndex_)
            std::erase_if(index.hits, [&](const TypeHit& h) { return std::binary_search(deleted.begin(), deleted.end(), h.component); });
        // Must come before objects_ is trimmed, as it reads components that doomed objects still
        // own. Those are skipped here and freed with their owner.
        for (Component* c : comps)
            if (SceneObject* owner = c->owner_; !owner->IsDestroyed()) {
                std::erase_if(owner->components_, [c](auto& p) { return p.get() == c; });  // frees c
                owner->ForgetLookups();
            }
        std::sort(doomed.begin(), doomed.end());
        std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& p) {
            return std::binary_search(doomed.begin(), doomed.end(), p.get());
        });
    }
}

std::vector<SceneObject*> Engine::Roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->IsDestroyed() && !o->transform_->parent_) out.push_back(o.get());
    return out;
}

// For "A/B/C" it asks each live root named A for "B/C" until one yields an active object. A plain
// name tries the roots first, so an active root wins over a child of that name created earlier.
SceneObject* Engine::Find(const std::string& nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string rootName = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (o->IsDestroyed() || o->transform_->parent_ || o->name != rootName) continue;
        if (slash == std::string::npos) {
            if (o->activeInHierarchy()) return o.get();
            continue;
        }
        if (Transform* t = o->transform_->Find(nameOrPath.substr(slash + 1)); t && t->sceneObject()->activeInHierarchy())
            return t->sceneObject();
    }
    if (slash == std::string::npos)
        for (auto& o : objects_)
            if (!o->IsDestroyed() && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->IsDestroyed() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Engine::DestroySceneObjects() {
    // Roots returns its own list, and the survival mark is read on roots only: a kept root keeps
    // its whole subtree.
    for (SceneObject* root : Roots())
        if (!root->dontDestroy_) Destroy(root);
    FlushDestroyed();
}

void Engine::ActivateBuilt(SceneObject* root) {
    // Clear the deferral over the whole copy first, then run the hooks in tree order.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->hooksDeferred_ = false;
        order.push_back(s);
        auto& ch = s->transform_->children_;
        // Pushed in reverse so the first child is popped first: a root with children A and B,
        // where A has child C, gives root, A, C, B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->sceneObject());
    }
    for (SceneObject* s : order) {
        // Checked at each object's turn, because an earlier Awake may have destroyed or
        // deactivated it.
        if (s->IsDestroyed() || !s->activeInHierarchy()) continue;
        // Indexed, with the size read anew, because a hook may add components to this object.
        for (std::size_t i = 0; i < s->components_.size(); ++i) {
            Component* c = s->components_[i].get();
            if (c->awoken_ || c->IsDestroyed()) continue;
            c->awoken_ = true;
            Guarded(c, "Awake", [c] { c->Awake(); });
            // Tested after Awake, which may itself have disabled or destroyed the component or
            // deactivated its object.
            if (c->enabled_ && !c->IsDestroyed() && s->activeInHierarchy()) {
                // Set before the call, so a component whose OnEnable throws still gets its
                // OnDisable when it is destroyed.
                c->onEnableCalled_ = true;
                WakeStart(c);
                Guarded(c, "OnEnable", [c] { c->OnEnable(); });
            }
        }
    }
}

}  // namespace engine
