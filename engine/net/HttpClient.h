#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

/// Bounds of one web request. A phone on a bad network must not keep a screen waiting for long,
/// and nothing the game asks for is large.
struct HttpLimits {
    double connectTimeoutSeconds = 5.0;   ///< s until the connection stands
    double totalTimeoutSeconds = 10.0;    ///< s for the whole exchange
    std::size_t maxBodyBytes = 64 * 1024; ///< bytes; a longer answer is dropped as an error
};

enum class HttpResult {
    InProgress,
    Success,          ///< an answer with a 2xx status
    HttpError,        ///< the server answered with another status
    ConnectionError,  ///< no answer: name lookup, refused connection, broken transfer
    Timeout,
    TooLarge,         ///< the answer passed maxBodyBytes
    BadAddress,       ///< not an http(s) address we may ask (plain http only to this machine)
    Cancelled,        ///< the asker went away first
};
const char* HttpResultName(HttpResult result);

/// One GET as the worker thread runs it. The worker writes the answer fields, then sets `done`;
/// the main thread reads them only after it has seen `done`.
class HttpJob {
public:
    std::string url;
    HttpLimits limits;
    HttpResult result = HttpResult::InProgress;
    long status = 0;   ///< HTTP status, 0 without an answer
    std::string body;
    std::string error;

    bool Done() const { return done_.load(std::memory_order_acquire); }
    /// The asker no longer wants the answer: a running transfer stops at its next progress call.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    friend class HttpClient;
    friend class WebRequest;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
};

/// Runs GET requests over libcurl on one worker thread, one after another, so the frame never
/// waits for the network. Only http and https, no redirects; plain http only to loopback
/// addresses (the local test servers), everything else must be https.
class HttpClient {
public:
    static HttpClient& Shared();
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues a GET; the job is done once its result is set. Never throws for a bad address:
    /// that job is done at once with BadAddress, and nothing is sent.
    std::shared_ptr<HttpJob> Get(const std::string& url, const HttpLimits& limits = {});
    /// Requests that reached the network so far (bad addresses do not count).
    std::size_t SentCount() const { return sent_.load(); }

private:
    /// A new job for url; a job done at once with BadAddress when url may not be asked.
    static std::shared_ptr<HttpJob> StartJob(const std::string& url, const HttpLimits& limits);
    void Run();
    void Perform(HttpJob& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<HttpJob>> queue_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> sent_{0};
    std::thread worker_;  ///< started with the first request
};

}  // namespace engine
