/*
 * Ties a component's enabled flag and frame tasks to its owner's active state and the current
 * engine's scheduler. The ids in tasks_ are what StopAllTasks later stops.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(const std::string& t) const { return owner_ && owner_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even when no hook can run now.
    if (IsDestroyed() || !owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (enabled && !onEnableCalled_) {
        // Set before the hook runs, so a SetEnabled(false) made inside OnEnable still reaches
        // OnDisable.
        onEnableCalled_ = true;
        Engine::Current().WakeStart(this);
        OnEnable();
    } else if (!enabled && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

TaskHandle Component::StartTask(Task task) {
    if (IsDestroyed() || !owner_ || !owner_->activeInHierarchy()) {
        Log::Warning("Frame task not started: its component on \"{}\" is inactive or destroyed",
                     owner_ ? owner_->name : std::string("?"));
        return {};
    }
    // Ids of finished tasks are dropped here, or a component that keeps starting short tasks would
    // grow the list without end.
    std::erase_if(tasks_, [](std::uint64_t id) { return !TaskHandle{id}.IsRunning(); });
    TaskHandle h = Engine::Current().tasks().Start(std::move(task), this);
    // A task that is already over when Start returns needs no tracking.
    if (h.IsRunning()) tasks_.push_back(h.id);
    return h;
}

void Component::StopTask(TaskHandle handle) {
    if (!handle) return;
    Engine::Current().tasks().Stop(handle.id);
    std::erase(tasks_, handle.id);
}

void Component::StopAllTasks() {
    if (!Engine::HasCurrent()) return;
    // The list is moved out first, so changes to tasks_ while a task is being stopped can't upset
    // this loop.
    auto ids = std::move(tasks_);
    tasks_.clear();
    for (auto id : ids) Engine::Current().tasks().Stop(id);
}

}  // namespace engine
