// The start-up internet check: offline, without addresses, with addresses that fail, and against a
// real HTTP server on the loopback address.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "Scripts/Utils/InternetAccess.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/ScriptedHttpClient.h"
#include "platform/services/ScriptedReachability.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "tests/services/LocalHttpServer.h"

using namespace hurtle;

namespace {

// The fixture runs the start-up internet check in a bare scene and judges it by the lines it logs.
// A test installs an HTTP client and a reachability, stores or clears the address list, and calls
// Run, which pumps services and scene until an outcome line appears. The collected lines are both
// the result and the stop signal, so they must be cleared before another run. Scripted clients
// cover the choice of addresses; one test uses the real curl client against a local server.
class InternetCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = SettingsStore::OpenInMemory();
    SettingsStore::SetCurrent(store_.get());
    Log::SetStderr(false);
    // The search text leaves out the first letter so that both "Internet" and "internet" match.
    // "connected" also catches "not connected...", so the steps of a check are collected along
    // with its outcome.
    sink_ = Log::AddSink([this](LogLevel, std::string_view text) {
      if (text.find("nternet") != std::string_view::npos || text.find("connected") != std::string_view::npos)
        lines.emplace_back(text);
    });
  }
  void TearDown() override {
    scene_.reset();
    Services::Uninstall();
    SettingsStore::SetCurrent(nullptr);
    // The sink captures the fixture and must be gone before the fixture is. It is removed after
    // the scene and services, so their last lines still have somewhere to go.
    Log::RemoveSink(sink_);
    Log::SetStderr(true);
  }
  void Install(std::unique_ptr<HttpClient> http, NetworkReachability reach) {
    ServiceSet set;
    auto r = std::make_unique<ScriptedReachability>();
    r->Set(reach);
    set.reachability = std::move(r);
    set.http = std::move(http);
    Services::Install(std::move(set));
  }
  // Starts the check (as at a start of the game) and runs frames until it has told its outcome.
  void Run() {
    // Assigning a new scene destroys the one from the run before, so a table of cases can call Run
    // repeatedly.
    scene_ = std::make_unique<Scene>();
    scene_->CreateObject("Services")->AddComponent<InternetAccess>();
    // The limit is in real time because the curl client does real network work, which the
    // simulated frame time does not hurry. If it runs out, Run simply returns and the checks on
    // the lines fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Done() && std::chrono::steady_clock::now() < deadline) {
      Services::Pump(1.0 / 60);
      scene_->RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // One of these three phrases ends a check: success, no connection, or nothing to check. A new
  // outcome text has to be added here, or Run waits its full ten seconds.
  bool Done() const {
    for (const auto& l : lines)
      if (l.find("Internet is ok!") != l.npos || l.find("No internet connection!") != l.npos ||
          l.find("the connection was not checked") != l.npos)
        return true;
    return false;
  }
  void SetAddresses(const std::string& list) { store_->SetString("services.internet.addresses", list); }
  void ClearAddresses() { store_->DeleteKey("services.internet.addresses"); }

  std::vector<std::string> lines;

 private:
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Scene> scene_;
  int sink_ = -1;
};

TEST_F(InternetCheck, RequestsTheAddressesInOrderUntilOneAnswers) {
  struct Case {
    const char* name;
    NetworkReachability reach;
    const char* addresses;  // nullptr: the setting is absent
    std::vector<std::string> requested;
    const char* outcome;
  };
  // The last row covers most of the list handling: the javascript entry is dropped, a.test fails,
  // ok.test answers, and never.test is not requested because the answer ends the search. Being
  // offline takes precedence over an empty list, as the row with neither shows.
  const Case cases[] = {
      {"offline", NetworkReachability::NotReachable, "http://a.test/", {}, "Error: No internet connection!"},
      {"no addresses set", NetworkReachability::ReachableViaLocalNetwork, nullptr, {},
       "[InternetAccess] - no http or https addresses configured (setting services.internet.addresses): the connection was not checked"},
      {"an empty list", NetworkReachability::ReachableViaCarrier, " , ", {},
       "[InternetAccess] - no http or https addresses configured (setting services.internet.addresses): the connection was not checked"},
      {"only addresses that are not http", NetworkReachability::ReachableViaLocalNetwork, "ftp://a.test/", {},
       "[InternetAccess] - no http or https addresses configured (setting services.internet.addresses): the connection was not checked"},
      {"offline and no addresses", NetworkReachability::NotReachable, nullptr, {}, "Error: No internet connection!"},
      {"every address fails", NetworkReachability::ReachableViaLocalNetwork, "http://a.test/, https://b.test/",
       {"http://a.test/", "https://b.test/"}, "Error: No internet connection!"},
      {"the second answers", NetworkReachability::ReachableViaLocalNetwork,
       "javascript:alert(1), http://a.test/, http://ok.test/, http://never.test/", {"http://a.test/", "http://ok.test/"},
       "Sucsess: Internet is ok!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Old lines would make Done true at once, and Run would return before the new check had a
    // single frame.
    lines.clear();
    auto http = std::make_unique<ScriptedHttpClient>();
    // A 204 with an empty body is enough to count as an answer. The other addresses have no
    // scripted answer and are expected to fail.
    http->SetAnswer("http://ok.test/", {204, "", 2});
    // The reference is taken before ownership moves into the services, so the requests can still
    // be read after the run.
    ScriptedHttpClient& scripted = *http;
    Install(std::move(http), c.reach);
    // The store is shared by the rows, so an absent setting means deleting the key. That differs
    // from the row with " , ", where the setting exists but holds no address.
    if (c.addresses) SetAddresses(c.addresses);
    else ClearAddresses();
    Run();
    EXPECT_EQ(scripted.requested(), c.requested);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.outcome);
  }
}

TEST_F(InternetCheck, AFailingThenAnsweringServerOnLoopbackIsLoggedStepByStep) {
  LocalHttpServer server([](const LocalHttpServer::Received&) { return LocalHttpServer::Reply{}; });
  // Nothing listens on this port, so the first address fails right away on the same machine,
  // without a wait for a distant host.
  const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/";
  const std::string answering = server.Url("/ping");
  Install(std::make_unique<CurlHttpClient>(), NetworkReachability::ReachableViaLocalNetwork);
  SetAddresses(refused + "," + answering);
  Run();
  // The whole list is compared, so the order counts too: an address is announced, its result
  // follows, and the next one is tried only after a failure.
  EXPECT_EQ(lines, (std::vector<std::string>{"[InternetAccess] - TestConnection: " + refused, "not connected...",
                                             "[InternetAccess] - TestConnection: " + answering, "connected!",
                                             "Sucsess: Internet is ok!"}));
  // A single request shows that the check stops after the first answer and does not ask the same
  // server again.
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].method, "GET");
  EXPECT_EQ(server.received()[0].path, "/ping");
}

}  // namespace
