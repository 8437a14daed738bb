#include "engine/core/Task.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

namespace engine {

co::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(co::coroutine_handle<promise_type> h) noexcept {
    if (h.promise().continuation) return h.promise().continuation;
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
    if (handle_) handle_.destroy();
}

co::coroutine_handle<> Task::InlineAwaiter::await_suspend(co::coroutine_handle<> parent) {
    task.handle_.promise().continuation = parent;
    return task.handle_;
}

void Task::InlineAwaiter::await_resume() {
    if (task.handle_ && task.handle_.promise().error) std::rethrow_exception(task.handle_.promise().error);
}

namespace {
TaskRun& CurrentRun() {
    TaskRun* r = TaskScheduler::Current();
    if (!r) throw std::logic_error("a frame-task wait was awaited outside a started task");
    return *r;
}
}  // namespace

bool TaskHandle::IsRunning() const {
    return id != 0 && Engine::HasCurrent() && Engine::Current().tasks().IsRunning(id);
}

bool TaskHandle::Awaiter::await_ready() const noexcept { return !TaskHandle{id}.IsRunning(); }

void TaskHandle::Awaiter::await_suspend(co::coroutine_handle<> h) {
    TaskRun& r = CurrentRun();
    r.resumePoint = h;
    r.wait = WaitKind::Until;
    r.frame = Time::frameCount + 1;
    const std::uint64_t waited = id;
    r.predicate = [waited] { return !TaskHandle{waited}.IsRunning(); };
}

void WaitForSeconds::await_suspend(co::coroutine_handle<> h) {
    TaskRun& r = CurrentRun();
    r.resumePoint = h;
    r.wait = WaitKind::Seconds;
    r.frame = Time::frameCount + 1;
    r.until = Time::timeAsDouble + seconds;
}

void WaitForSecondsRealtime::await_suspend(co::coroutine_handle<> h) {
    TaskRun& r = CurrentRun();
    r.resumePoint = h;
    r.wait = WaitKind::RealSeconds;
    r.frame = Time::frameCount + 1;
    r.until = Time::unscaledTime + seconds;
}

void NextFrame::await_suspend(co::coroutine_handle<> h) {
    TaskRun& r = CurrentRun();
    r.resumePoint = h;
    r.wait = WaitKind::Frame;
    r.frame = Time::frameCount + 1;
}

void EndOfFrame::await_suspend(co::coroutine_handle<> h) {
    TaskRun& r = CurrentRun();
    r.resumePoint = h;
    r.wait = WaitKind::EndOfFrame;
    const bool late = Engine::HasCurrent() && Engine::Current().phase() == Engine::Phase::EndOfFrame;
    r.frame = Time::frameCount + (late ? 1 : 0);
}

void WaitUntil::await_suspend(co::coroutine_handle<> h) {
    TaskRun& r = CurrentRun();
    r.resumePoint = h;
    r.wait = WaitKind::Until;
    r.frame = Time::frameCount + 1;
    r.predicate = std::move(predicate);
}

}  // namespace engine
