#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {

class Component;

/// What a root task is waiting for.
enum class WaitKind { None, Frame, Seconds, RealSeconds, EndOfFrame, Until, Finished };

/// One started task: its coroutine stack, owner and current wait.
struct TaskRun {
    std::uint64_t id = 0;
    Task::Handle root;
    co::coroutine_handle<> resumePoint;  ///< the innermost suspended frame
    Ref<Component> owner;
    WaitKind wait = WaitKind::None;
    std::uint64_t frame = 0;          ///< WaitKind::Frame/EndOfFrame: earliest frame to resume in
    double until = 0.0;               ///< WaitKind::Seconds/RealSeconds
    std::function<bool()> predicate;  ///< WaitKind::Until
    bool running = false;             ///< inside Resume right now
    bool stopRequested = false;
    bool ended = false;               ///< finished or stopped; left in the start order until the pass is over
};

/// Runs frame tasks: started at once up to their first wait, resumed in step 6 (or at the end
/// of the frame) of the frame their wait is due, in the order they were started.
class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();

    TaskHandle Start(Task task, Component* owner);
    void Stop(std::uint64_t id);
    bool IsRunning(std::uint64_t id) const;
    void RunDue();          ///< step 6
    void RunEndOfFrame();   ///< step 8
    void StopAll();
    std::size_t RunningCount() const { return runs_.size(); }

    /// The run being resumed right now (waits record themselves on it).
    static TaskRun* Current();

private:
    void Resume(TaskRun& run);
    void Finish(std::uint64_t id);
    bool IsDue(const TaskRun& r, bool endOfFrame) const;

    /// Drops ended runs from the start order, unless a pass is walking it.
    void Prune();

    std::unordered_map<std::uint64_t, TaskRun*> runs_;  ///< the runs not ended, by id
    std::vector<std::unique_ptr<TaskRun>> order_;       ///< start order, owning; ended runs are pruned after a pass
    std::size_t ended_ = 0;                             ///< ended runs still in order_
    int passes_ = 0;                                    ///< passes walking order_ right now
    bool endOfFrameWaits_ = false;                      ///< some run may wait for the end of a frame
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
