// HttpClient for the web build: the browser's fetch does the transfer and calls back on the main
// thread between frames, so no worker thread is needed. The same address rules and limits apply.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/net/HttpClient.h"

namespace engine {

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() { stopping_ = true; }

std::shared_ptr<HttpJob> HttpClient::Get(const std::string& url, const HttpLimits& limits) {
    auto job = StartJob(url, limits);
    if (job->Done()) return job;
    ++sent_;
    // The fetch holds the job until its answer (or failure) arrives.
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits.totalTimeoutSeconds * 1000);
    attr.userData = new std::shared_ptr<HttpJob>(job);
    auto finish = [](emscripten_fetch_t* fetch) {
        auto* held = static_cast<std::shared_ptr<HttpJob>*>(fetch->userData);
        HttpJob& j = **held;
        j.status = fetch->status;
        if (j.Cancelled()) {
            j.result = HttpResult::Cancelled;
        } else if (fetch->status == 0) {
            // The browser says no more than this: no answer (refused, offline, blocked or timed out).
            j.result = HttpResult::ConnectionError;
            j.error = "no answer from " + j.url;
        } else if (fetch->numBytes > j.limits.maxBodyBytes) {
            j.result = HttpResult::TooLarge;
            j.error = "the answer is larger than " + std::to_string(j.limits.maxBodyBytes) + " bytes";
        } else if (fetch->status < 200 || fetch->status >= 300) {
            j.result = HttpResult::HttpError;
            j.error = "HTTP status " + std::to_string(fetch->status);
        } else {
            j.result = HttpResult::Success;
            j.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        j.done_.store(true, std::memory_order_release);
        emscripten_fetch_close(fetch);
        delete held;
    };
    attr.onsuccess = finish;
    attr.onerror = finish;
    emscripten_fetch(&attr, url.c_str());
    return job;
}

}  // namespace engine
