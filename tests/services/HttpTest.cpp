/*
 * Checks the curl client against a real server on the loopback interface, the scripted client by
 * counting updates, and the judgement of network reachability on made-up interface lists. Get
 * hands back a shared request that is not yet done; Update completes it, and the caller then reads
 * outcome, status, body and error from it. A caller may keep the request after the client is gone.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/InterfaceReachability.h"
#include "platform/services/ScriptedHttpClient.h"
#include "platform/services/ScriptedReachability.h"

using namespace hurtle;

namespace {

// Proxies from the environment would carry loopback requests elsewhere.
class CurlHttp : public ::testing::Test {
 protected:
  // Fixture members are built before the test body runs, so these are in place before a
  // CurlHttpClient exists.
  ScopedEnv p1{"http_proxy", nullptr}, p2{"HTTP_PROXY", nullptr}, p3{"https_proxy", nullptr},
      p4{"HTTPS_PROXY", nullptr}, p5{"ALL_PROXY", nullptr}, p6{"all_proxy", nullptr};
  // Runs on the server's thread, so it uses nothing but the request passed in. The 30 s of /slow
  // must stay well above the 10 s that the destruction test allows.
  LocalHttpServer server{[](const LocalHttpServer::Received& r) {
    if (r.path == "/ok") return LocalHttpServer::Reply{200, "hello", "", 0};
    if (r.path == "/to-file") return LocalHttpServer::Reply{302, "", "Location: file:///etc/passwd\r\n", 0};
    if (r.path == "/slow") return LocalHttpServer::Reply{200, "late", "", 30};
    return LocalHttpServer::Reply{404, "no such page", "", 0};
  }};
};

TEST_F(CurlHttp, OutcomesOfAGet) {
  LogCapture log;
  CurlHttpClient http;
  // An error status still delivers its status and body. A connection error leaves status 0 and an
  // empty body, even for the redirect, whose 302 did arrive.
  struct Case {
    std::string url;
    HttpOutcome outcome;
    long status;
    std::string body;
  } cases[] = {
      {server.Url("/ok"), HttpOutcome::Succeeded, 200, "hello"},
      {server.Url("/missing"), HttpOutcome::HttpError, 404, "no such page"},
      {"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", HttpOutcome::ConnectionError, 0, ""},
      {server.Url("/to-file"), HttpOutcome::ConnectionError, 0, ""},  // a redirect out of http is not followed
      {"file:///etc/passwd", HttpOutcome::ConnectionError, 0, ""},
  };
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const Case& c : cases) requests.push_back(http.Get(c.url));
  // This holds for the refused file address too, so callers can handle every outcome in the same
  // way, after an Update.
  for (const auto& r : requests) EXPECT_FALSE(r->done()) << "never done inside Get: " << r->url();
  ASSERT_TRUE(RunUntil([&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->done(); }); },
                       [&] { http.Update(0.016); }, 30));
  // Requests were added in the order of the cases, so one index serves both.
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_EQ(requests[i]->outcome(), cases[i].outcome) << requests[i]->error();
    EXPECT_EQ(requests[i]->status(), cases[i].status);
    EXPECT_EQ(requests[i]->body(), cases[i].body);
    if (cases[i].outcome == HttpOutcome::ConnectionError) {
      EXPECT_FALSE(requests[i]->error().empty());
    }
  }
  EXPECT_EQ(log.Count("refused to fetch \"file:...\""), 1) << log.text();
  // Nor may the client ask this server for the path named in the redirect.
  for (const auto& r : server.received()) EXPECT_NE(r.path, "/etc/passwd");
}

TEST_F(CurlHttp, DestroyingTheClientDoesNotWaitForASlowServer) {
  auto started = std::chrono::steady_clock::now();
  std::shared_ptr<HttpRequest> request;
  {
    CurlHttpClient http;
    request = http.Get(server.Url("/slow"));
    // Waits until the request has reached the server, so the client is destroyed in the middle of
    // a transfer and not before it began.
    ASSERT_TRUE(RunUntil([&] { return !server.received().empty(); }));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_FALSE(request->done()) << "the game may still hold it; it just never finishes";
}

TEST(ScriptedHttp, AnswersPerAddressAfterTheirFrames) {
  ScriptedHttpClient http;
  // The third value counts calls to Update, not seconds, so Update(0) is enough: b finishes on the
  // first call and a on the third. An address with no answer set, like c, ends as a connection
  // error.
  http.SetAnswer("https://a.example/", {200, "yes", 3});
  http.SetAnswer("https://b.example/", {500, "", 1});
  auto a = http.Get("https://a.example/");
  auto b = http.Get("https://b.example/");
  auto c = http.Get("https://c.example/");
  http.Update(0);
  EXPECT_FALSE(a->done());
  EXPECT_EQ(b->outcome(), HttpOutcome::HttpError);
  EXPECT_EQ(c->outcome(), HttpOutcome::ConnectionError);
  http.Update(0);
  http.Update(0);
  EXPECT_TRUE(a->succeeded());
  EXPECT_EQ(a->body(), "yes");
  EXPECT_EQ(http.requested(), (std::vector<std::string>{"https://a.example/", "https://b.example/", "https://c.example/"}));
}

TEST(Reachability, OnlyLoopbackIsNotReachable) {
  using I = InterfaceReachability::Interface;
  using R = NetworkReachability;
  // After the name come the flags for up, carrier, loopback and an address beyond link-local, as
  // the cases below show. Loopback is up and has an address, yet must not count as a network.
  const I lo{"lo", true, true, true, true};
  struct Case {
    const char* what;
    std::vector<I> interfaces;
    R expected;
  } cases[] = {
      {"nothing", {}, R::NotReachable},
      {"loopback only", {lo}, R::NotReachable},
      {"ethernet up", {lo, {"eth0", true, true, false, true}}, R::ReachableViaLocalNetwork},
      {"ethernet down", {lo, {"eth0", false, false, false, true}}, R::NotReachable},
      {"up but no carrier", {lo, {"wlan0", true, false, false, true}}, R::NotReachable},
      {"link-local only", {lo, {"eth0", true, true, false, false}}, R::NotReachable},
      {"mobile only", {lo, {"wwan0", true, true, false, true}}, R::ReachableViaCarrier},
      {"mobile and wifi", {{"wwan0", true, true, false, true}, {"wlan0", true, true, false, true}},
       R::ReachableViaLocalNetwork},
  };
  // The mobile and ethernet entries have identical flags, so the name is what tells them apart. A
  // local network wins over a mobile one, even when the mobile interface is listed first.
  for (const Case& c : cases) EXPECT_EQ(InterfaceReachability::Judge(c.interfaces), c.expected) << c.what;

  ScriptedReachability scripted;
  EXPECT_EQ(scripted.Current(), R::ReachableViaLocalNetwork);
  scripted.Set(R::NotReachable);
  EXPECT_EQ(scripted.Current(), R::NotReachable);
}

}  // namespace
