/*
 * Carries a GET from the asking thread to a worker thread and back through a shared HttpJob.
 * StartJob checks the address, Get queues the job and wakes the worker, and Run takes jobs in
 * order and has Perform fill in the answer. The queue is guarded by mutex_, while the answer
 * fields have no lock: they are handed over by the release store to done_, so nothing may write
 * them after it. Setting stopping_ ends both the worker's wait and, through OnProgress, a running
 * transfer.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"

#ifndef __EMSCRIPTEN__
#include "engine/net/CurlLibrary.h"
#endif

namespace engine {

const char* HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress: return "in progress";
        case HttpResult::Success: return "success";
        case HttpResult::HttpError: return "http error";
        case HttpResult::ConnectionError: return "connection error";
        case HttpResult::Timeout: return "timeout";
        case HttpResult::TooLarge: return "too large";
        case HttpResult::BadAddress: return "bad address";
        case HttpResult::Cancelled: return "cancelled";
    }
    return "?";
}

std::shared_ptr<HttpJob> HttpClient::StartJob(const std::string& url, const HttpLimits& limits) {
    auto job = std::make_shared<HttpJob>();
    job->url = url;
    job->limits = limits;
    // A refused job is finished here, before another thread can see it, so Get returns it without
    // touching the queue.
    if (std::string why; !Url::IsAllowed(url, why)) {
        job->result = HttpResult::BadAddress;
        job->error = why;
        job->done_.store(true, std::memory_order_release);
    }
    return job;
}

#ifndef __EMSCRIPTEN__  // the web build asks through the browser's fetch (HttpClientWeb.cpp)
namespace {

// Lives on Perform's stack, which is enough because easy_perform returns only after its last
// callback.
struct Transfer {
    HttpJob* job;
    const std::atomic<bool>* stopping;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Tested before appending, so body never passes the limit: with 60000 of 65536 bytes held, a
    // chunk of 6000 is refused whole.
    if (t->job->body.size() + n > t->job->limits.maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    t->job->body.append(data, n);
    return n;
}

// A nonzero return makes curl end with CURLE_ABORTED_BY_CALLBACK, which Perform reports as
// Cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    return t->job->Cancelled() || t->stopping->load() ? 1 : 0;
}

}  // namespace

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // Calling CurlLibrary::Get here also constructs its statics before Shared()'s client is
    // complete, so at exit they are destroyed after the client, whose destructor still needs them.
    if (const CurlLibrary* curl = CurlLibrary::Get()) curl->global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    {
        // The lock is needed although stopping_ is atomic: without it the flag could change
        // between the worker's test and its sleep, the wake-up would be lost and join would hang.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (const CurlLibrary* curl = CurlLibrary::Get()) curl->global_cleanup();
}

std::shared_ptr<HttpJob> HttpClient::Get(const std::string& url, const HttpLimits& limits) {
    auto job = StartJob(url, limits);
    if (job->Done()) return job;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
        // Checked under the lock, so two threads asking at once cannot both start a worker.
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return job;
}

void HttpClient::Run() {
    for (;;) {
        std::shared_ptr<HttpJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                // Jobs still waiting are finished too; otherwise a holder polling Done() would
                // wait forever.
                for (auto& left : queue_) {
                    left->result = HttpResult::Cancelled;
                    left->done_.store(true, std::memory_order_release);
                }
                queue_.clear();
                return;
            }
            // Taken out under the lock but performed outside it, so Get can queue more while a
            // transfer runs.
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (job->Cancelled()) job->result = HttpResult::Cancelled;
        else Perform(*job);
        job->done_.store(true, std::memory_order_release);
    }
}

void HttpClient::Perform(HttpJob& job) {
    std::string missing;
    const CurlLibrary* lib = CurlLibrary::Get(&missing);
    if (!lib) {
        job.result = HttpResult::ConnectionError;
        job.error = missing;
        return;
    }
    CURL* curl = lib->easy_init();
    if (!curl) {
        job.result = HttpResult::ConnectionError;
        job.error = "libcurl could not start a transfer";
        return;
    }
    ++sent_;
    Transfer t{&job, &stopping_};
    char errorText[CURL_ERROR_SIZE] = {};
    lib->easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Only job.url passed the address check, so a redirect is not followed; a 302 ends as
    // HttpError.
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for timeouts, which act on the whole process and do not suit a
    // worker thread.
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // easy_setopt is variadic and reads a long here, hence the cast; 5.0 seconds becomes 5000.
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.limits.connectTimeoutSeconds * 1000));
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.limits.totalTimeoutSeconds * 1000));
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib->easy_setopt(curl, CURLOPT_USERAGENT, "kitrace");
    const CURLcode code = lib->easy_perform(curl);
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job.status);
    lib->easy_cleanup(curl);
    // Tested first because curl reports the refused chunk as a plain write error, which would
    // otherwise end as ConnectionError.
    if (t.tooLarge) {
        job.result = HttpResult::TooLarge;
        job.error = "the answer is larger than " + std::to_string(job.limits.maxBodyBytes) + " bytes";
        job.body.clear();
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        job.result = HttpResult::Cancelled;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        job.result = HttpResult::Timeout;
        job.error = errorText;
    } else if (code != CURLE_OK) {
        job.result = HttpResult::ConnectionError;
        job.error = errorText[0] ? errorText : lib->easy_strerror(code);
    } else if (job.status < 200 || job.status >= 300) {
        job.result = HttpResult::HttpError;
        job.error = "HTTP status " + std::to_string(job.status);
    } else {
        job.result = HttpResult::Success;
    }
    // Drops partial answers and the pages servers send with error statuses, so they cannot be
    // taken for a result.
    if (job.result != HttpResult::Success && job.result != HttpResult::Cancelled) job.body.clear();
}

#endif

}  // namespace engine
