/*
 * Sends requests with HttpClient to a live httplib server on loopback and checks what each one
 * reports. A request is queued on the client, a worker carries it out, and its completion goes to
 * MainThreadDispatcher, where it runs only when the test thread drains; DrainUntil and GetNow wrap
 * that wait. The dispatcher and the forced-offline flag are process-wide, so both are reset before
 * and after each test. The atomics slowEntered_ and release_ let a test catch a request while the
 * server is still holding it.
 */
#include "engine/net/HttpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Network.h"
#include "engine/runtime/MainThreadDispatcher.h"

namespace engine::net {
namespace {

using runtime::MainThreadDispatcher;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A real server on a loopback port chosen by the system, for the length of one test.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThreadDispatcher::Instance().Clear();
    Network::SetForcedOffline(false);
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json reply;
      // With exceptions turned off, a body that is not JSON gives a discarded value instead of
      // throwing inside the handler.
      reply["got"] = nlohmann::json::parse(req.body, nullptr, false);
      reply["text"] = req.body;
      reply["contentType"] = req.get_header_value("Content-Type");
      res.set_content(reply.dump(), "application/json");
    });
    server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hello " + req.get_header_value("X-Player"), "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(100000, 'x'), "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Raised before the wait, so a test that sees it knows the request is in flight and not
      // merely queued.
      slowEntered_ = true;
      // Three seconds is longer than the 1 s and 2 s bounds the tests set, so a client that waited
      // for this reply would fail them. It also ends the handler if release_ is never set.
      auto until = Clock::now() + 3s;
      while (!release_ && Clock::now() < until) std::this_thread::sleep_for(5ms);
      res.set_content("{\"late\":true}", "application/json");
    });
    // Binding on the test thread makes port_ known before the server thread starts, so Url can be
    // used as soon as SetUp returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // listen_after_bind blocks until stop(), so it needs its own thread; the loop after it holds
    // the test back until the server is running.
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }

  void TearDown() override {
    // Released first, so a /slow handler still waiting can return and not hold up the server's
    // stop. stop() must come before the join, since the thread ends only when listening does. The
    // dispatcher is cleared once nothing can post to it.
    release_ = true;
    client_.Shutdown();
    server_.stop();
    serverThread_.join();
    MainThreadDispatcher::Instance().Clear();
    Network::SetForcedOffline(false);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Drains on this thread (the main thread of the test) until `done` or five seconds pass.
  template <class Pred>
  static bool DrainUntil(Pred done, std::chrono::milliseconds limit = 5000ms) {
    auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      // Completions run inside this call, on the same thread that then tests the predicate, so the
      // locals they write need no lock.
      MainThreadDispatcher::Instance().Drain();
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  // Sends and waits for the one response.
  HttpResponse GetNow(const std::string& url, HttpClient::Options options = {}) {
    std::optional<HttpResponse> got;
    client_.Get(url, std::move(options), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(DrainUntil([&] { return got.has_value(); }));
    // After a failed wait the EXPECT has recorded the failure, and a default response lets the
    // caller carry on instead of reading an empty optional.
    return got.value_or(HttpResponse{});
  }

  // Port 0 makes the system pick a free port, which getsockname reads back. Closing the socket
  // leaves no listener there, which is what the refused connection needs.
  static int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

  httplib::Server server_;
  std::thread serverThread_;
  int port_ = 0;
  std::atomic<bool> release_{false};
  std::atomic<bool> slowEntered_{false};
  HttpClient client_;
};

TEST_F(HttpClientTest, PostJsonRoundTrip) {
  std::optional<HttpResponse> got;
  client_.Post(Url("/echo"), {{"index", 7}, {"version", 3}}, {}, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(DrainUntil([&] { return got.has_value(); }));
  EXPECT_TRUE(got->ok()) << got->error;
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->error, "");
  ASSERT_TRUE(got->json.has_value());
  // The outer parentheses keep the commas inside the braces from being taken as macro argument
  // separators.
  EXPECT_EQ((*got->json)["got"], (nlohmann::json{{"index", 7}, {"version", 3}}));
  EXPECT_EQ((*got->json)["contentType"], "application/json");
  EXPECT_EQ(nlohmann::json::parse(got->body), *got->json);
}

TEST_F(HttpClientTest, PostTextKeepsTheBodyAsWritten) {
  std::optional<HttpResponse> got;
  // The key order matters here: nlohmann::json sorts object keys, so parsing and dumping this text
  // would put json before version. Equality with the echoed text shows the body was not rebuilt on
  // the way.
  const std::string body = R"({"index":1,"version":2,"json":"{}"})";
  client_.PostText(Url("/echo"), body, {}, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(DrainUntil([&] { return got.has_value(); }));
  ASSERT_TRUE(got->json.has_value());
  EXPECT_EQ((*got->json)["text"], body);
}

TEST_F(HttpClientTest, GetWithHeadersAndAPlainTextReply) {
  HttpClient::Options options;
  options.headers = {{"X-Player", "ak"}};
  HttpResponse r = GetNow(Url("/hello"), options);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.body, "hello ak");
  // A body that is not JSON leaves json empty without making the response a failure.
  EXPECT_FALSE(r.json.has_value());
}

TEST_F(HttpClientTest, ErrorStatusKeepsTheReply) {
  // No handler is registered for this path, so the server itself answers 404. The status is kept,
  // and the error text is derived from it.
  HttpResponse r = GetNow(Url("/missing"));
  EXPECT_EQ(r.status, 404);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, "http status 404");
}

TEST_F(HttpClientTest, TimeoutAgainstASlowHandler) {
  HttpClient::Options options;
  options.timeoutSeconds = 0.3f;
  auto started = Clock::now();
  HttpResponse r = GetNow(Url("/slow"), options);
  // The limit is 0.3 s and the handler holds for up to 3 s, so finishing under 2 s shows the wait
  // was cut short.
  EXPECT_LT(Clock::now() - started, 2s);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error, "timeout");
  EXPECT_FALSE(r.ok());
}

TEST_F(HttpClientTest, ConnectionRefused) {
  HttpResponse r = GetNow("http://127.0.0.1:" + std::to_string(FreePort()) + "/");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error, "connection refused");
}

TEST_F(HttpClientTest, RequestsThatCannotBeSentStillCompleteWithAReason) {
  struct Case {
    std::string url;
    HttpClient::Options options;
    std::string error;
  };
  HttpClient::Options injected;
  // A CR LF in a value would end the header line and begin another, so the request is refused. The
  // error gives the header's name and not its value.
  injected.headers = {{"X-Evil", "a\r\nHost: elsewhere"}};
  HttpClient::Options small;
  // /big replies with 100000 bytes, a hundred times this limit.
  small.maxResponseBytes = 1000;
  const Case cases[] = {
      {"https://127.0.0.1/", {}, "https is not supported (use http)"},
      {"ftp://127.0.0.1/", {}, "unsupported url scheme: ftp"},
      {"http:/broken", {}, "invalid url: missing http://"},
      {Url("/hello"), injected, "invalid header: X-Evil"},
      {Url("/big"), small, "response too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Only the headers and the size limit are carried over from the case; a new case that sets
    // another option needs its own line here.
    HttpClient::Options options;
    options.headers = c.options.headers;
    options.maxResponseBytes = c.options.maxResponseBytes;
    HttpResponse r = GetNow(c.url, options);
    // Zero also holds for /big, where the server did answer: a reply cut off by the limit does not
    // report its status.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST_F(HttpClientTest, ForcedOfflineFailsFast) {
  // The server stays up throughout, so the failure comes from the flag alone, and the same URL
  // works once it is cleared.
  Network::SetForcedOffline(true);
  EXPECT_EQ(Network::Reachability(), NetworkReachability::NotReachable);
  HttpResponse r = GetNow(Url("/hello"));
  EXPECT_EQ(r.error, "network not reachable");
  Network::SetForcedOffline(false);
  EXPECT_EQ(Network::Reachability(), NetworkReachability::ViaLocalArea);
  EXPECT_TRUE(GetNow(Url("/hello")).ok());
}

TEST_F(HttpClientTest, CompletionRunsOnlyWhenTheMainThreadDrains) {
  bool called = false;
  std::thread::id calledOn;
  client_.Get(Url("/hello"), {}, [&](const HttpResponse&) {
    called = true;
    calledOn = std::this_thread::get_id();
  });
  // Wait for the worker to hand the completion over, without draining.
  auto until = Clock::now() + 5s;
  while (MainThreadDispatcher::Instance().Empty() && Clock::now() < until) std::this_thread::sleep_for(1ms);
  ASSERT_FALSE(MainThreadDispatcher::Instance().Empty());
  // Extra time in which a completion run from the worker would show itself.
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(called);
  // A request counts as pending until its completion has run, not until the reply has arrived: 1
  // before the drain, 0 after it.
  EXPECT_EQ(client_.PendingCount(), 1u);
  MainThreadDispatcher::Instance().Drain();
  EXPECT_TRUE(called);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(client_.PendingCount(), 0u);
}

TEST_F(HttpClientTest, CancelQueuedAndInFlightRequests) {
  int cancelledRan = 0;
  HttpClient::Request slow = client_.Get(Url("/slow"), {}, [&](const HttpResponse&) { ++cancelledRan; });
  // Waits behind the slow request, so the two Cancel calls meet one request in each state, queued
  // and in flight.
  HttpClient::Request queued = client_.Get(Url("/hello"), {}, [&](const HttpResponse&) { ++cancelledRan; });
  auto until = Clock::now() + 5s;
  while (!slowEntered_ && Clock::now() < until) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(slowEntered_);
  EXPECT_TRUE(client_.Cancel(queued));
  EXPECT_TRUE(client_.Cancel(slow));
  // A handle already cancelled and a default-made handle both match nothing, so Cancel returns
  // false.
  EXPECT_FALSE(client_.Cancel(slow));
  EXPECT_FALSE(client_.Cancel({}));
  // The aborted request no longer holds the worker: the next one is served long before the slow
  // handler would have answered.
  auto started = Clock::now();
  HttpResponse r = GetNow(Url("/hello"));
  EXPECT_TRUE(r.ok());
  EXPECT_LT(Clock::now() - started, 2s);
  // Gives a stray completion time to reach the dispatcher, so that the drain would run it and the
  // count would show it.
  std::this_thread::sleep_for(50ms);
  MainThreadDispatcher::Instance().Drain();
  EXPECT_EQ(cancelledRan, 0);
}

TEST_F(HttpClientTest, ShutdownWithPendingRequests) {
  int ran = 0;
  client_.Get(Url("/slow"), {}, [&](const HttpResponse&) { ++ran; });
  for (int i = 0; i < 3; ++i) client_.Get(Url("/hello"), {}, [&](const HttpResponse&) { ++ran; });
  auto until = Clock::now() + 5s;
  while (!slowEntered_ && Clock::now() < until) std::this_thread::sleep_for(1ms);
  auto started = Clock::now();
  client_.Shutdown();
  EXPECT_LT(Clock::now() - started, 1s);  // the slow reply is not waited for
  EXPECT_EQ(client_.PendingCount(), 0u);
  client_.Shutdown();  // again: harmless
  // After Shutdown the client takes no more work: the handle is invalid and, as the final count
  // shows, the completion does not run.
  EXPECT_FALSE(client_.Get(Url("/hello"), {}, [&](const HttpResponse&) { ++ran; }).valid());
  std::this_thread::sleep_for(50ms);
  MainThreadDispatcher::Instance().Drain();
  EXPECT_EQ(ran, 0);
}

TEST_F(HttpClientTest, CompletionsQueuedBeforeDestructionAreDropped) {
  int ran = 0;
  {
    // A separate client in its own scope, so its destructor runs while the dispatcher still holds
    // one of its completions.
    HttpClient local;
    local.Get(Url("/hello"), {}, [&](const HttpResponse&) { ++ran; });
    auto until = Clock::now() + 5s;
    while (MainThreadDispatcher::Instance().Empty() && Clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(MainThreadDispatcher::Instance().Empty());
    local.Get(Url("/slow"), {}, [&](const HttpResponse&) { ++ran; });  // in flight at destruction
    while (!slowEntered_ && Clock::now() < until) std::this_thread::sleep_for(1ms);
  }
  // The entry outlives the client and is still counted by Drain, but the callback behind it is not
  // called. The /slow request aborted by the destructor adds no entry.
  EXPECT_EQ(MainThreadDispatcher::Instance().Drain(), 1);  // the queued completion, dropped
  EXPECT_EQ(ran, 0);
}

TEST_F(HttpClientTest, CompletionMayIssueTheNextRequest) {
  std::vector<int> statuses;
  // The second Get is made from inside Drain, so neither the dispatcher nor the client may hold a
  // lock across a completion that this call needs.
  client_.Get(Url("/hello"), {}, [&](const HttpResponse& first) {
    statuses.push_back(first.status);
    client_.Get(Url("/missing"), {}, [&](const HttpResponse& second) { statuses.push_back(second.status); });
  });
  // Waiting for both replies also keeps statuses alive for as long as the callbacks refer to it.
  ASSERT_TRUE(DrainUntil([&] { return statuses.size() == 2; }));
  EXPECT_EQ(statuses, (std::vector<int>{200, 404}));
}

}  // namespace
}  // namespace engine::net
