#include "engine/net/WebRequest.h"

#include "engine/core/Task.h"

namespace engine {

namespace {
const std::string kEmpty;
bool offline = false;
}  // namespace

void WebRequest::SetOffline(bool value) { offline = value; }
bool WebRequest::Offline() { return offline; }

WebRequest WebRequest::Get(std::string url, HttpLimits limits) { return WebRequest(std::move(url), limits); }

WebRequest::~WebRequest() {
    if (job_ && !job_->Done()) job_->Cancel();
}

WebRequest::Awaiter WebRequest::Send() {
    if (!job_ && offline) {
        job_ = std::make_shared<HttpJob>();
        job_->url = url_;
        job_->limits = limits_;
        job_->result = HttpResult::ConnectionError;
        job_->error = "this run is offline";
        job_->done_.store(true, std::memory_order_release);
    }
    if (!job_) job_ = HttpClient::Shared().Get(url_, limits_);
    return Awaiter{job_.get()};
}

void WebRequest::Awaiter::await_suspend(co::coroutine_handle<> h) {
    const HttpJob* waited = job;
    // The predicate runs on the main thread in the frame-task step; the job outlives the wait
    // because the awaiting task's frame holds the WebRequest.
    WaitUntil wait([waited] { return waited->Done(); });
    wait.await_suspend(h);
}

const std::string& WebRequest::text() const { return isDone() ? job_->body : kEmpty; }
const std::string& WebRequest::error() const { return isDone() ? job_->error : kEmpty; }

}  // namespace engine
