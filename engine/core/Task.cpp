/*
 * Connects frame tasks to the scheduler through coroutine awaiters. An awaited task runs inline by
 * handing control straight to its frame, and its end hands control back to the parent. Waits go
 * through Park, which records on the current run where to resume and when; the scheduler reads
 * that record in later frames.
 */
#include "engine/core/Task.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

namespace engine {

co::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
    if (h.promise().continuation) return h.promise().continuation;
    // With no parent, this is the root frame ending: control returns to whoever resumed the run.
    if (TaskRun* run = TaskScheduler::Current()) run->wait = WaitKind::Finished;
    return co::noop_coroutine();
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Task::~Task() {
    // Destroying a suspended frame also destroys its locals, including an inner task it is
    // awaiting.
    if (handle_) handle_.destroy();
}

co::coroutine_handle<> Task::InlineAwaiter::await_suspend(co::coroutine_handle<> parent) {
    task.handle_.promise().continuation = parent;
    return task.handle_;
}

void Task::InlineAwaiter::await_resume() {
    // An inner task's exception surfaces at the parent's co_await, where the parent may catch it.
    if (task.handle_ && task.handle_.promise().error) std::rethrow_exception(task.handle_.promise().error);
}

namespace {
/// Parks the suspending frame on the running task with the given wait, due from the next frame.
TaskRun& Park(co::coroutine_handle<> h, WaitKind kind) {
    TaskRun* r = TaskScheduler::Current();
    if (!r) throw std::logic_error("a frame-task wait was awaited outside a started task");
    r->resumePoint = h;
    r->wait = kind;
    // Even a zero-second wait resumes no earlier than the next frame.
    r->frame = Time::frameCount + 1;
    return *r;
}
}  // namespace

bool TaskHandle::IsRunning() const {
    return id != 0 && Engine::HasCurrent() && Engine::Current().tasks().IsRunning(id);
}

bool TaskHandle::Awaiter::await_ready() const noexcept { return !TaskHandle{id}.IsRunning(); }

void TaskHandle::Awaiter::await_suspend(co::coroutine_handle<> h) {
    const std::uint64_t waited = id;
    Park(h, WaitKind::Until).predicate = [waited] { return !TaskHandle{waited}.IsRunning(); };
}

void WaitForSeconds::await_suspend(co::coroutine_handle<> h) {
    Park(h, WaitKind::Seconds).until = Time::timeAsDouble + seconds;
}

void WaitForSecondsRealtime::await_suspend(co::coroutine_handle<> h) {
    Park(h, WaitKind::RealSeconds).until = Time::unscaledTime + seconds;
}

void NextFrame::await_suspend(co::coroutine_handle<> h) { Park(h, WaitKind::Frame); }

void EndOfFrame::await_suspend(co::coroutine_handle<> h) {
    // Awaited during the end-of-frame pass itself, it means the next frame's end.
    const bool late = Engine::HasCurrent() && Engine::Current().phase() == Engine::Phase::EndOfFrame;
    // Replaces the next-frame value from Park: awaited in frame 40's task step, it is due at the
    // end of frame 40.
    Park(h, WaitKind::EndOfFrame).frame = Time::frameCount + (late ? 1 : 0);
}

void WaitUntil::await_suspend(co::coroutine_handle<> h) { Park(h, WaitKind::Until).predicate = std::move(predicate); }

}  // namespace engine
