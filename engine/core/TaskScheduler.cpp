#include "engine/core/TaskScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
TaskRun* currentRun = nullptr;
constexpr double kTimeEpsilon = 1e-7;  // 12 frames of 1/60 s add up to 0.2 s within this
}  // namespace

TaskRun* TaskScheduler::Current() { return currentRun; }

TaskScheduler::~TaskScheduler() { StopAll(); }

TaskHandle TaskScheduler::Start(Task task, Component* owner) {
    if (!task.Valid()) return {};
    auto run = std::make_unique<TaskRun>();
    run->id = nextId_++;
    run->root = task.Release();
    run->resumePoint = run->root;
    run->owner = owner;
    const std::uint64_t id = run->id;
    TaskRun& ref = *run;
    runs_.emplace(id, std::move(run));
    order_.push_back(id);
    Resume(ref);  // the first step runs at once
    return TaskHandle{id};
}

void TaskScheduler::Resume(TaskRun& run) {
    TaskRun* previous = currentRun;
    currentRun = &run;
    run.running = true;
    run.wait = WaitKind::None;
    run.predicate = nullptr;
    run.resumePoint.resume();
    run.running = false;
    currentRun = previous;

    const std::uint64_t id = run.id;
    if (run.root.done()) {
        if (auto error = run.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const AssetError& e) {
                Log::Error("Frame task met bad game data: {}", e.what());
                if (Engine::HasCurrent()) Engine::Current().ReportDataError(e);
            } catch (const std::exception& e) {
                Log::Error("Frame task ended by an exception: {}", e.what());
            } catch (...) {
                Log::Error("Frame task ended by an unknown exception");
            }
        }
        Finish(id);
    } else if (run.stopRequested) {
        Finish(id);
    }
}

void TaskScheduler::Finish(std::uint64_t id) {
    auto it = runs_.find(id);
    if (it == runs_.end()) return;
    std::unique_ptr<TaskRun> run = std::move(it->second);
    runs_.erase(it);
    // Destroying the root frame destroys the inline tasks it is awaiting, innermost last.
    if (run->root) run->root.destroy();
}

void TaskScheduler::Stop(std::uint64_t id) {
    auto it = runs_.find(id);
    if (it == runs_.end()) return;
    if (it->second->running) {
        // Stopping a task from inside itself (or from a task it started): it ends at its next wait.
        it->second->stopRequested = true;
        return;
    }
    Finish(id);
}

bool TaskScheduler::IsRunning(std::uint64_t id) const {
    auto it = runs_.find(id);
    return it != runs_.end() && !it->second->stopRequested;
}

void TaskScheduler::StopAll() {
    std::vector<std::uint64_t> ids;
    for (auto& [id, run] : runs_) ids.push_back(id);
    for (auto id : ids) Stop(id);
}

bool TaskScheduler::IsDue(const TaskRun& r, bool endOfFrame) const {
    if (r.running || r.stopRequested) return false;
    if (endOfFrame) return r.wait == WaitKind::EndOfFrame && Time::frameCount >= r.frame;
    if (Time::frameCount < r.frame) return false;
    switch (r.wait) {
        case WaitKind::Frame: return true;
        case WaitKind::Seconds: return Time::timeAsDouble + kTimeEpsilon >= r.until;
        case WaitKind::RealSeconds: return Time::unscaledTime + kTimeEpsilon >= r.until;
        case WaitKind::Until: return r.predicate && r.predicate();
        default: return false;
    }
}

void TaskScheduler::RunDue() {
    // Tasks started during this pass already ran their first step: they wait for the next frame.
    const std::vector<std::uint64_t> snapshot = order_;
    for (std::uint64_t id : snapshot) {
        auto it = runs_.find(id);
        if (it == runs_.end()) continue;
        TaskRun& run = *it->second;
        bool due = false;
        try {
            due = IsDue(run, false);
        } catch (const AssetError& e) {
            Log::Error("Frame task wait condition met bad game data: {}", e.what());
            if (Engine::HasCurrent()) Engine::Current().ReportDataError(e);
            Finish(id);
            continue;
        } catch (const std::exception& e) {
            Log::Error("Frame task wait condition threw: {}", e.what());
            Finish(id);
            continue;
        }
        if (due) Resume(run);
    }
    std::erase_if(order_, [this](std::uint64_t id) { return !runs_.contains(id); });
}

void TaskScheduler::RunEndOfFrame() {
    const std::vector<std::uint64_t> snapshot = order_;
    for (std::uint64_t id : snapshot) {
        auto it = runs_.find(id);
        if (it != runs_.end() && IsDue(*it->second, true)) Resume(*it->second);
    }
    std::erase_if(order_, [this](std::uint64_t id) { return !runs_.contains(id); });
}

}  // namespace engine
