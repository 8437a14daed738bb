/*
 * Exercises the HTTP client, the address checks and the WebRequest that tasks wait on, against a
 * small server on the local machine. HttpClient hands out jobs that finish on a network thread and
 * are polled with WaitDone; WebRequest turns such an answer into something a task can co_await and
 * resumes it from Engine::Step. The client is shared by the whole process, so counts are compared
 * with a value taken beforehand and a request left behind must not hold up the next test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/net/WebRequest.h"
#include "tests/net/LocalHttpServer.h"

using namespace engine;
using kitrace::test::LocalHttpServer;

namespace {

// An empty component, there because tasks are started on a component and end with it.
class Host : public Component {};

// Polls without a limit of its own and relies on the job ending by its own timeout. It needs no
// engine, since jobs finish without frames being stepped.
void WaitDone(const HttpJob& job) {
    while (!job.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TEST(HttpClient, AnswersAreTakenOnlyWithinTheirBounds) {
    LocalHttpServer server;
    const HttpLimits limits;
    server.Answer("/ok", {200, "hello", 0});
    server.Answer("/fail", {500, "broken", 0});
    server.Answer("/cap", {200, std::string(limits.maxBodyBytes, 'x'), 0});
    // One byte over the limit. Together with /cap it fixes the bound as inclusive: exactly
    // maxBodyBytes is still accepted.
    server.Answer("/huge", {200, std::string(limits.maxBodyBytes + 1, 'x'), 0});
    server.Answer("/slow", {200, "late", 3.0});
    HttpLimits quick;
    quick.totalTimeoutSeconds = 0.3;
    struct Case { const char* target; HttpLimits limits; HttpResult result; long status; std::size_t bodySize; };
    // A refused answer keeps its status but not its body: /fail sends "broken" and the job holds 0
    // bytes, and /huge reports 200 along with TooLarge. /slow answers after 3 s against a limit of
    // 0.3 s, so no status has arrived and it stays 0.
    const std::vector<Case> cases = {
        {"/ok", limits, HttpResult::Success, 200, 5},
        {"/nothing-here", limits, HttpResult::HttpError, 404, 0},
        {"/fail", limits, HttpResult::HttpError, 500, 0},
        {"/cap", limits, HttpResult::Success, 200, limits.maxBodyBytes},
        {"/huge", limits, HttpResult::TooLarge, 200, 0},
        {"/slow", quick, HttpResult::Timeout, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto job = HttpClient::Shared().Get(server.Url(c.target), c.limits);
        WaitDone(*job);
        EXPECT_EQ(job->result, c.result) << HttpResultName(job->result) << " " << job->error;
        EXPECT_EQ(job->status, c.status);
        EXPECT_EQ(job->body.size(), c.bodySize);
    }
}

TEST(HttpClient, RefusesAddressesItMayNotAskWithoutSendingAnything) {
    LocalHttpServer server;
    // Jobs from other tests count here as well, so the check is for no change rather than for
    // zero.
    const std::size_t sentBefore = HttpClient::Shared().SentCount();
    // Among the refused are an address without a scheme, schemes other than http and https, plain
    // http to another host, a blank, a fragment and a user name. Several point at the local
    // server, so a request that slipped out would show in its list.
    for (const std::string& url : {std::string(""), std::string("127.0.0.1/ok"), std::string("ftp://127.0.0.1/"),
                                   std::string("file:///etc/passwd"), std::string("http://example.com/ok"),
                                   server.Url("/a b"), server.Url("/ok#part"), std::string("http://user@127.0.0.1/")}) {
        SCOPED_TRACE(url);
        auto job = HttpClient::Shared().Get(url);
        // Checked without WaitDone, because the refusal has to come from Get itself.
        ASSERT_TRUE(job->Done()) << "refused at once";
        EXPECT_EQ(job->result, HttpResult::BadAddress);
        EXPECT_FALSE(job->error.empty());
    }
    EXPECT_EQ(HttpClient::Shared().SentCount(), sentBefore);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpClient, AClosedPortIsAConnectionError) {
    int port = 0;
    {
        // The inner block ends the server before the request is made, which closes its port. The
        // number is what follows the last colon of the base address.
        LocalHttpServer gone;  // a port that was free a moment ago and is closed now
        port = std::stoi(gone.Base().substr(gone.Base().rfind(':') + 1));
    }
    auto job = HttpClient::Shared().Get("http://127.0.0.1:" + std::to_string(port) + "/");
    WaitDone(*job);
    EXPECT_EQ(job->result, HttpResult::ConnectionError);
}

TEST(Url, AddressesFromOutsideAreCheckedBeforeUse) {
    struct Case { const char* text; bool ip; };
    // The whole text must be an address: blanks at either end, a path after it, a zone such as
    // %eth0 or a host name make it fail, and 256 is too large for a part.
    for (const Case& c : std::vector<Case>{{"203.0.113.7", true}, {"::1", true}, {"2001:db8::8a2e:370:7334", true},
                                           {"", false}, {" 203.0.113.7", false}, {"203.0.113.7 ", false},
                                           {"203.0.113", false}, {"256.1.1.1", false}, {"/etc/passwd", false},
                                           {"http://203.0.113.7/", false}, {"203.0.113.7/../x", false},
                                           {"fe80::1%eth0", false}, {"localhost", false}})
        EXPECT_EQ(Url::IsIpAddress(c.text), c.ip) << '"' << c.text << '"';

    struct Base { const char* text; const char* base; };  // base "" means refused
    // A base is scheme, host and optional port. A closing slash is dropped so that a path can be
    // appended, while a real path or a query is refused. Plain http is accepted for the local
    // machine, by name or by address, and refused for ipapi.co.
    for (const Base& c : std::vector<Base>{{"https://ipapi.co", "https://ipapi.co"},
                                           {"https://ipapi.co/", "https://ipapi.co"},
                                           {"https://geo.example:8443", "https://geo.example:8443"},
                                           {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
                                           {"http://[::1]:81", "http://[::1]:81"},
                                           {"http://localhost:81", "http://localhost:81"},
                                           {"http://ipapi.co", ""}, {"https://ipapi.co/json", ""},
                                           {"https://ipapi.co?x=1", ""}, {"ftp://127.0.0.1", ""},
                                           {"ipapi.co", ""}, {"https://", ""}}) {
        std::string why;
        const auto base = Url::BaseAddress(c.text, why);
        EXPECT_EQ(base.value_or(""), c.base) << c.text;
        // The reason is filled exactly when the address is refused, so a caller may test either
        // one.
        EXPECT_EQ(why.empty(), base.has_value()) << c.text;
    }
}

// The parameters are references and a coroutine does not copy what they refer to, so body,
// resumedOn and finished must outlive the task. url is read before the co_await and not after it.
// finished is set last, so a caller that sees it true also finds the other two filled.
Task Fetch(const std::string& url, std::string& body, std::thread::id& resumedOn, bool& finished) {
    WebRequest request = WebRequest::Get(url);
    auto wait = request.Send();
    co_await wait;
    resumedOn = std::this_thread::get_id();
    body = request.text();
    finished = true;
}

TEST(WebRequest, TheWaitingTaskResumesOnTheMainThreadInTheFrameLoop) {
    LocalHttpServer server;
    server.Answer("/hi", {200, "hi there", 0});
    Engine engine;
    auto* host = SceneObject::Create("Host")->AddComponent<Host>();
    std::string body;
    std::thread::id resumedOn;
    bool finished = false;
    host->StartTask(Fetch(server.Url("/hi"), body, resumedOn, finished));
    EXPECT_FALSE(finished) << "a request never answers inside the frame that asked";
    // Steps frames until the answer is in, as the task can resume only from Step. The short sleep
    // gives the network thread time, and since the task runs on this same thread, finished needs
    // no lock.
    while (!finished) {
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(body, "hi there");
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(WebRequest, AReplyAfterItsAskerIsGoneTouchesNothing) {
    LocalHttpServer server;
    server.Answer("/late", {200, "too late", 0.3});
    // These three are declared outside the engine's block so that they outlive the task and can be
    // checked once the engine is gone.
    std::string body = "untouched";
    std::thread::id resumedOn;
    bool finished = false;
    {
        Engine engine;
        SceneObject* o = SceneObject::Create("Host");
        o->AddComponent<Host>()->StartTask(Fetch(server.Url("/late"), body, resumedOn, finished));
        engine.Step();
        while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The wait above makes sure the server has the request, so the object goes in the middle
        // of the transfer and not before it was sent.
        Destroy(o);  // the scene goes while the server still works on the answer
        engine.Step();
        // The answer may come or the transfer may be stopped first; either way nothing waits for it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
        // 600 ms is twice the server's delay of 0.3 s, so a late answer would arrive while frames
        // are still being stepped.
        while (std::chrono::steady_clock::now() < until) {
            engine.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    EXPECT_FALSE(finished);
    EXPECT_EQ(body, "untouched");
    // The network thread carries on with the next request.
    server.Answer("/next", {200, "next", 0});
    // Goes through the same shared client, so it would hang or fail if the abandoned request had
    // blocked the network thread.
    auto job = HttpClient::Shared().Get(server.Url("/next"));
    WaitDone(*job);
    EXPECT_EQ(job->body, "next");
}

}  // namespace
