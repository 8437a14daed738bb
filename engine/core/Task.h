#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class TaskScheduler;
struct TaskRun;

/// A frame task: a coroutine that runs across logic frames, pausing on waits.
///
///     Task Blink(float seconds) {
///         co_await WaitForSeconds(seconds);
///         co_await NextFrame();
///         co_await OtherTask();   // runs it inline and continues when it ends
///     }
///
/// A Task does nothing until it is started with Component::StartTask or awaited by another task.
///
/// With g++ 12, build a task that takes temporaries (a lambda with captures, a std::function, a
/// shared_ptr) into a named local and `co_await std::move(local)`: that compiler destroys
/// temporaries of a co_await full-expression twice.
class [[nodiscard]] Task {
public:
    struct promise_type {
        co::coroutine_handle<> continuation;  ///< the awaiting parent, when run inline
        std::exception_ptr error;
        TaskRun* run = nullptr;               ///< the root run this frame belongs to (set when started)

        Task get_return_object() { return Task(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    /// `co_await task` runs the task inline: it starts at once and the awaiting task continues
    /// in the same frame the inner one ends.
    struct InlineAwaiter;
    InlineAwaiter operator co_await() &&;

private:
    Handle handle_;
};

struct Task::InlineAwaiter {
    Task task;
    bool await_ready() const noexcept { return !task.handle_ || task.handle_.done(); }
    co::coroutine_handle<> await_suspend(co::coroutine_handle<> parent);
    void await_resume();
};
inline Task::InlineAwaiter Task::operator co_await() && { return InlineAwaiter{std::move(*this)}; }

/// Identifies a started task; stays safe to use after the task ended (it then does nothing).
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(TaskHandle, TaskHandle) = default;
    /// True while the task runs.
    bool IsRunning() const;
    /// `co_await handle` waits until a separately started task ends (checked once per frame).
    struct Awaiter {
        std::uint64_t id;
        bool await_ready() const noexcept;
        void await_suspend(co::coroutine_handle<> h);
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id}; }
};

/// Waits: resume in the frame-task step of a later frame.
struct WaitForSeconds {
    double seconds;  ///< game seconds (scaled by Time::timeScale)
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() noexcept {}
};
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() noexcept {}
};
/// Resumes in the next frame's frame-task step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() noexcept {}
};
/// Resumes after this frame's drawing (step 8), or the next frame's when awaited later than that.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() noexcept {}
};
/// Continues at once when the predicate already holds, else checks it once per frame.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(co::coroutine_handle<> h);
    void await_resume() noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([p = std::move(p)] { return !p(); }) {}
};

}  // namespace engine
