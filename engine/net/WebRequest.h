#pragma once
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/net/HttpClient.h"

namespace engine {

/// A GET for a frame task: the transfer runs on the network thread, the task resumes on the
/// main thread in the frame-task step of the frame after the answer came.
///
///     WebRequest request = WebRequest::Get(url);
///     co_await request.Send();
///     if (request.result() == HttpResult::Success) Use(request.text());
///
/// When the task ends first (its component or scene is gone), the request is dropped with it:
/// the late answer lands in the job only, which nothing reads any more.
class WebRequest {
public:
    static WebRequest Get(std::string url, HttpLimits limits = {});
    WebRequest(WebRequest&&) noexcept = default;
    WebRequest& operator=(WebRequest&&) noexcept = default;
    ~WebRequest();

    /// Holds a plain pointer, so it stays harmless when the compiler destroys it twice.
    struct Awaiter {
        const HttpJob* job;
        // Always waits for the frame-task step, even when the worker was already done: when an
        // answer is handled must not depend on how the threads happened to run.
        bool await_ready() const noexcept { return !job; }
        void await_suspend(co::coroutine_handle<> h);
        void await_resume() noexcept {}
    };
    /// Starts the transfer (once); await the result to wait for it.
    Awaiter Send();

    bool isDone() const { return job_ && job_->Done(); }
    /// InProgress until done; the fields below are read only once done.
    HttpResult result() const { return isDone() ? job_->result : HttpResult::InProgress; }
    long responseCode() const { return isDone() ? job_->status : 0; }
    const std::string& text() const;
    const std::string& error() const;
    const std::string& url() const { return url_; }

    /// An offline run sends nothing: every request ends at once with ConnectionError, and the
    /// network library is never opened. Headless races use it, so their results never depend on
    /// the network (and they do not map a TLS stack for an answer nobody reads).
    static void SetOffline(bool offline);
    static bool Offline();

private:
    WebRequest(std::string url, HttpLimits limits) : url_(std::move(url)), limits_(limits) {}
    std::string url_;
    HttpLimits limits_;
    std::shared_ptr<HttpJob> job_;
};

}  // namespace engine
