/*
 * Serves canned replies over a loopback socket to clients in the same test process. The
 * constructor opens the listener and starts one thread, which accepts a connection, reads a
 * request head, looks its target up in the reply map, sends the answer and closes before accepting
 * the next. The mutex guards the map and the list of targets, which the test's thread also uses;
 * the stop flag and the answer count are atomics.
 */
#include "tests/net/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace kitrace::test {

namespace {
const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}
}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one, so parallel
    // test runs don't collide.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    // Started last, because Run polls listener_ from its first moment.
    thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // Join before closing: the thread may still be polling or accepting on listener_.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

void LocalHttpServer::Answer(const std::string& target, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[target] = std::move(reply);
}

std::vector<std::string> LocalHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalHttpServer::Run() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 20 ms timeout bounds how long an idle server takes to notice stopping_.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        Serve(connection);
        ::close(connection);
    }
}

void LocalHttpServer::Serve(int connection) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the head, which may arrive in several pieces.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET <target> HTTP/1.1"
    const std::size_t a = request.find(' '), b = request.find(' ', a + 1);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving the 6 characters "/a?b=1".
    const std::string target = a == std::string::npos || b == std::string::npos ? "" : request.substr(a + 1, b - a - 1);
    Reply reply{404, "no such page", 0};
    {
        // The reply is copied out so that the lock isn't held through the delay and the send.
        std::lock_guard lock(mutex_);
        requests_.push_back(target);
        if (auto it = replies_.find(target); it != replies_.end()) reply = it->second;
    }
    // Waits in 5 ms slices so that the destructor can cut a long delay short.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delaySeconds);
    while (std::chrono::steady_clock::now() < until && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                               "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                               std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body;
    std::size_t sent = 0;
    while (sent < answer.size()) {
        // send may take only part of the answer; MSG_NOSIGNAL turns a closed peer into an error
        // instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client hung up (a size cap or a timeout)
        sent += static_cast<std::size_t>(n);
    }
    ++answered_;
}

}  // namespace kitrace::test
