#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web tests: answers the paths it is given, one
// connection at a time, and remembers every request target it was asked for.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kitrace::test {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        double delaySeconds = 0;  ///< before the answer is sent
    };

    /// Listens on a free port at once; answers 404 for every target it has no reply for.
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// `target` is the path with its query, as the request line carries it.
    void Answer(const std::string& target, Reply reply);
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& target) const { return Base() + target; }
    /// Every request target so far, in order.
    std::vector<std::string> Requests() const;
    /// Answers sent to the end (a client that hung up early does not count).
    int Answered() const { return answered_.load(); }

private:
    void Run();
    void Serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> answered_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace kitrace::test
