/*
 * Checks that analytics events are written to a file as lines of JSON and sent from there to an
 * HTTP endpoint in batches. The file serves as the queue: a sent offset in bytes marks how far the
 * endpoint has taken it, so the rest can go out later, even from another service object. A
 * ManualClock supplies the time stamps, while sending proceeds in real time without calls to
 * Update, which is why those tests wait with RunUntil. Writing and sending fail independently, and
 * events must survive both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LocalHttpServer.h"
#include "TestSupport.h"
#include "platform/services/FileAnalyticsService.h"
#include "platform/services/ManualClock.h"
#include "platform/services/ScriptedAnalyticsService.h"

using namespace hurtle;

namespace {

// A file that cannot be opened gives an empty list, so it shows up as a wrong line count in the
// caller.
std::vector<std::string> Lines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::uintmax_t Size(const std::string& file) { return std::filesystem::file_size(file); }

TEST(FileAnalytics, EachEventIsOneJsonLineThatParsesBack) {
  TempDir dir;
  ManualClock clock;
  std::string file = dir / "data/analytics.jsonl";
  {
    // Nothing here creates the data folder, so the service must do so itself. The enclosing scope
    // destroys the service before the file is read.
    FileAnalyticsService analytics({file, "", 50, 60}, clock);
    analytics.Report("play_level",
                     {{"level_id", "Пустыня \"1\"\n"}, {"vehicle_id", "Cart"}, {"count", 5}, {"pose_id", ""}});
    // Moves 10:00:00 to 10:01:30.500. The fraction is written only when it is not zero, as the
    // first event's time shows.
    clock.Advance(90.5);
    analytics.Report("open_pause_window");
    // The byte 0xFF cannot occur in UTF-8, and nlohmann's dump throws on it by default. The event
    // must still be written, with U+FFFD (bytes EF BF BD) in its place.
    analytics.Report("click_pose", {{"side", std::string("bad \xff utf-8")}});
  }
  auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 3u);
  nlohmann::json first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["time"], "2027-01-05T10:00:00");
  EXPECT_EQ(first["event"], "play_level");
  EXPECT_EQ(first["params"]["level_id"], "Пустыня \"1\"\n");
  EXPECT_EQ(first["params"]["vehicle_id"], "Cart");
  // Checked separately because nlohmann compares numbers by value: 5.0 would pass the equality
  // test below.
  EXPECT_TRUE(first["params"]["count"].is_number_integer());
  EXPECT_EQ(first["params"]["count"], 5);
  EXPECT_EQ(first["params"]["pose_id"], "");
  nlohmann::json second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["time"], "2027-01-05T10:01:30.500");
  EXPECT_EQ(second["event"], "open_pause_window");
  EXPECT_TRUE(second["params"].is_object() && second["params"].empty());
  nlohmann::json third = nlohmann::json::parse(lines[2]);  // written, with a replacement character
  EXPECT_EQ(third["params"]["side"], "bad \xEF\xBF\xBD utf-8");
}

TEST(FileAnalytics, AFileThatCannotBeWrittenHoldsEventsAndIsLoggedOnce) {
  TempDir dir;
  ManualClock clock;
  LogCapture log;
  {
    // On Linux each write to /dev/full fails as if the disk were full. Both events stay held, yet
    // two failures make one log line.
    FileAnalyticsService full({"/dev/full", "", 50, 60}, clock);
    full.Report("a");
    full.Report("b");
    EXPECT_EQ(full.heldLines(), 2u);
  }
  EXPECT_EQ(log.Count("cannot write /dev/full"), 1) << log.text();

  // A folder that cannot be made yet: events wait, and reach the file once it can be.
  std::ofstream(dir / "blocked") << "a file in the folder's place";
  // A folder cannot be made while a plain file has its name. Removing that file is enough: the
  // next Update retries without a new Report.
  std::string file = dir / "blocked/analytics.jsonl";
  FileAnalyticsService analytics({file, "", 50, 60}, clock);
  analytics.Report("first");
  analytics.Report("second");
  analytics.Update(0.016);
  EXPECT_EQ(analytics.heldLines(), 2u);
  std::filesystem::remove(dir / "blocked");
  analytics.Update(0.016);
  EXPECT_EQ(analytics.heldLines(), 0u);
  analytics.Report("third");
  auto lines = Lines(file);
  // Held events are written ahead of later ones, so the file keeps the order of the reports.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "first");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "third");
  EXPECT_EQ(log.Count("cannot write " + file), 1) << log.text();
}

TEST(FileAnalytics, BatchesReachTheEndpointAndTheSentOffsetFollows) {
  TempDir dir;
  ManualClock clock;
  LocalHttpServer server([](const LocalHttpServer::Received&) { return LocalHttpServer::Reply{}; });
  std::string file = dir / "analytics.jsonl";
  // A batch is 2 events and the interval 0.2 s, so three events need at least two requests.
  FileAnalyticsService analytics({file, server.Url("/collect"), 2, 0.2}, clock);
  analytics.Report("one");
  analytics.Report("two");  // a full batch goes at once
  analytics.Report("three");  // a partial one after the interval
  ASSERT_TRUE(RunUntil([&] { return FileAnalyticsService::SentOffset(file) == Size(file); }))
      << FileAnalyticsService::SentOffset(file) << " of " << Size(file);
  std::string sent;
  for (const auto& r : server.received()) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/collect");
    EXPECT_EQ(r.contentType, "application/x-ndjson");
    sent += r.body;
  }
  EXPECT_GE(server.received().size(), 2u);
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  // The bodies joined in order of arrival must equal the file byte for byte, which rules out lost,
  // repeated and reordered events.
  EXPECT_EQ(sent, all.str());
}

TEST(FileAnalytics, EventsWaitOnDiskWhileTheEndpointFailsAndGoInALaterRun) {
  TempDir dir;
  ManualClock clock;
  LogCapture log;
  std::string file = dir / "analytics.jsonl";
  {
    FileAnalyticsService analytics({file, "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) +
                                              "/collect?key=SECRET",
                                    1, 0.05},
                                   clock);
    analytics.Report("kept");
    analytics.Report("also kept");
    ASSERT_TRUE(RunUntil([&] { return log.Count("sending events") > 0; }));
  }
  // Each event is a batch of its own here and sending may be tried repeatedly, but the failure is
  // logged once.
  EXPECT_EQ(log.Count("sending events"), 1) << log.text();
  EXPECT_EQ(log.text().find("SECRET"), std::string::npos) << "the address's query is not logged";
  EXPECT_EQ(FileAnalyticsService::SentOffset(file), 0u);

  LocalHttpServer server([](const LocalHttpServer::Received&) { return LocalHttpServer::Reply{}; });
  // Nothing is reported to this second service: what it sends comes from the file, starting at
  // offset 0. With a batch size of 2 both events fit in one request.
  FileAnalyticsService analytics({file, server.Url("/collect"), 2, 0.05}, clock);
  ASSERT_TRUE(RunUntil([&] { return FileAnalyticsService::SentOffset(file) == Size(file); }));
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_NE(server.received()[0].body.find("\"kept\""), std::string::npos);
}

TEST(FileAnalytics, AnEndpointThatIsNotHttpIsRefusedOnce) {
  TempDir dir;
  ManualClock clock;
  LogCapture log;
  FileAnalyticsService analytics({dir / "a.jsonl", "file:///etc/passwd", 1, 0.05}, clock);
  analytics.Report("x");
  EXPECT_EQ(log.Count("is not an http or https address"), 1);
  // Refusing the endpoint does not stop the event from being written locally.
  EXPECT_EQ(Lines(dir / "a.jsonl").size(), 1u);
}

TEST(ScriptedAnalytics, RecordsEventsWithTheirParameters) {
  ScriptedAnalyticsService analytics;
  analytics.Report("ui_click", {{"id", "menu"}, {"action", "no"}});
  analytics.Report("dailyReward_take", {{"day", 1}});
  ASSERT_EQ(analytics.events().size(), 2u);
  EXPECT_EQ(analytics.events()[0].name, "ui_click");
  // std::get throws if the variant holds another type, so this checks the stored type as well as
  // the value.
  EXPECT_EQ(std::get<std::string>(analytics.events()[0].params.at("action")), "no");
  EXPECT_EQ(std::get<int>(analytics.events()[1].params.at("day")), 1);
  analytics.Clear();
  EXPECT_TRUE(analytics.events().empty());
}

}  // namespace
