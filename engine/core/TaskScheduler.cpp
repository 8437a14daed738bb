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
    runs_.emplace(id, &ref);
    order_.push_back(std::move(run));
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
    } else if (run.wait == WaitKind::EndOfFrame) {
        endOfFrameWaits_ = true;
    }
}

void TaskScheduler::Finish(std::uint64_t id) {
    auto it = runs_.find(id);
    if (it == runs_.end()) return;
    TaskRun& run = *it->second;
    runs_.erase(it);
    run.ended = true;
    ++ended_;
    // What the run holds goes now, as if it were gone; the husk waits for the pass to end.
    run.predicate = nullptr;
    run.owner = nullptr;
    // Destroying the root frame destroys the inline tasks it is awaiting, innermost last.
    if (Task::Handle root = std::exchange(run.root, {})) root.destroy();
    Prune();
}

void TaskScheduler::Prune() {
    if (passes_ > 0 || ended_ == 0) return;
    std::erase_if(order_, [](const std::unique_ptr<TaskRun>& r) { return r->ended; });
    ended_ = 0;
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
    for (const auto& run : order_)
        if (!run->ended) ids.push_back(run->id);
    for (auto id : ids) Stop(id);
}

bool TaskScheduler::IsDue(const TaskRun& r, bool endOfFrame) const {
    if (r.ended || r.running || r.stopRequested) return false;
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
    ++passes_;
    const std::size_t count = order_.size();
    for (std::size_t k = 0; k < count; ++k) {
        TaskRun& run = *order_[k];
        bool due = false;
        try {
            due = IsDue(run, false);
        } catch (const AssetError& e) {
            Log::Error("Frame task wait condition met bad game data: {}", e.what());
            if (Engine::HasCurrent()) Engine::Current().ReportDataError(e);
            Finish(run.id);
            continue;
        } catch (const std::exception& e) {
            Log::Error("Frame task wait condition threw: {}", e.what());
            Finish(run.id);
            continue;
        }
        if (due) Resume(run);
    }
    --passes_;
    Prune();
}

void TaskScheduler::RunEndOfFrame() {
    // Most frames nobody waits for the end of the frame: no pass at all then.
    if (!endOfFrameWaits_) return;
    endOfFrameWaits_ = false;
    ++passes_;
    const std::size_t count = order_.size();
    for (std::size_t k = 0; k < count; ++k) {
        TaskRun& run = *order_[k];
        if (IsDue(run, true))
            Resume(run);
        else if (!run.ended && run.wait == WaitKind::EndOfFrame)
            endOfFrameWaits_ = true;  // due at a later frame's end
    }
    --passes_;
    Prune();
}

}  // namespace engine
