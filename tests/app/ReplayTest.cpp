// Recorded runs played back in this process reach the state they were recorded in: a driven run
// with a restart in it, and a window-style run fed through Input with uneven frame lengths.
#include <gtest/gtest.h>

#include "Scripts/GameManager.h"
#include "app/ClipExport.h"
#include "app/Driver.h"
#include "app/DriverSession.h"
#include "app/GameHost.h"
#include "app/HeadlessPush.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayViewer.h"
#include "app/GameState.h"
#include "app/ScratchDir.h"
#include "app/WindowRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/services/HouseAdView.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

using namespace hurtle;

namespace {

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    NewDataDir();
  }
  // Replays start from the file's store on a directory of their own, as the program does.
  void NewDataDir() {
    std::string error;
    dirs.push_back(std::make_unique<ScratchDir>(error));
    ASSERT_FALSE(dirs.back()->path().empty()) << error;
    Paths::SetDataRoot(dirs.back()->path());
  }
  // A recorded driven session on level 0 that plays `lines`, into `recorded`.
  void RecordOnLevel0(std::uint64_t seed, std::initializer_list<const char*> lines, ReplayFile& recorded) {
    SessionOptions so;
    so.seed = seed;
    so.record = true;
    std::string error;
    auto session = DriverSession::Start(so, error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->Choose(0, -1, -1, false, error)) << error;
    Driver driver(*session);
    for (const char* line : lines) ASSERT_TRUE(driver.Run(line).value("ok", false)) << line;
    recorded = session->FinishRecording();
  }
  std::vector<std::unique_ptr<ScratchDir>> dirs;
};

TEST_F(ReplayTest, ADrivenRunWithARestartReplaysToTheSameState) {
  SessionOptions so;
  so.seed = 77;
  so.record = true;
  so.clock = "2027-04-01T09:00:00";
  so.initialStore = {{"PlayerCoins", true, 500, ""}};
  std::string error;
  ReplayFile recorded;
  {
    auto session = DriverSession::Start(so, error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->Choose(0, -1, -1, false, error)) << error;
    Driver driver(*session);
    for (const char* line : {"press Canvases/Fire/FireButton", "frames 17", "release Canvases/Fire/FireButton",
                             "wait rest 60", "frames 30", "store set Note string after the push", "restart",
                             "clock advance 25", "frames 3", "key down Space", "frames 12", "key up Space",
                             "seconds 2"}) {
      const auto answer = driver.Run(line);
      ASSERT_TRUE(answer.value("ok", false)) << line << ": " << answer.dump();
    }
    recorded = session->FinishRecording();
  }
  EXPECT_EQ(recorded.endState["store"]["PlayerCoins"].get<int>() > 500, true) << recorded.endState.dump();

  NewDataDir();
  const ReplayOutcome outcome = ReplayPlayer::Play(recorded, /*window=*/false);
  EXPECT_EQ(outcome.result, ReplayOutcome::Result::Same) << ReplayPlayer::Describe("run", outcome);
  EXPECT_EQ(outcome.frames, recorded.frames);

  // A recording whose charge was held for fewer frames does not end the same way.
  ReplayFile changed = recorded;
  for (auto& e : changed.events)
    if (e.kind == ReplayFile::Event::Kind::Command && e.command == "release Canvases/Fire/FireButton") e.frame -= 9;
  NewDataDir();
  EXPECT_EQ(ReplayPlayer::Play(changed, false).result, ReplayOutcome::Result::Different);
}

// What a window delivers, through `recorder` on a fresh game: frames of uneven length, the space
// bar held for a while and a tap inside one frame, the mouse wandering. The last push's recording.
ReplayFile RecordWindowRun(WindowRecorder& recorder, int frames, std::string& error) {
  Random::Seed(5);
  HostOptions ho;
  ho.scriptedServices = true;
  ho.servicesInstalled = [&] { recorder.Begin(5, 60, false); };
  auto host = GameHost::Create(ho, error);
  if (!host) return {};
  PushRequest request;
  if (!ChooseLevelAndSubject(*host, request, false, error)) return {};
  recorder.NoteChoice(*host, 0, -1, -1, false);
  const double lengths[] = {1.0 / 60, 1.0 / 45, 1.0 / 90, 1.0 / 60, 0.05};
  Input& input = host->input();
  const int space = Input::ScancodeFromName("Space");
  for (int frame = 0; frame < frames; ++frame) {
    if (frame == 10) input.InjectKey(space, true);
    if (frame == 33) input.InjectKey(space, false);
    if (frame == 400) {
      input.InjectKey(space, true);
      input.InjectKey(space, false);
    }
    input.InjectMouseMove({static_cast<float>(frame % 300), 200.f});
    const double dt = lengths[frame % 5];
    recorder.BeforeFrame(*host, dt);
    host->RunFrame(dt);
  }
  if (!host->game()->_subjectPushed && !host->game()->_canRestart) error = "the space bar launched nothing";
  return recorder.Snapshot(*host, /*lastPushOnly=*/true);
}

TEST_F(ReplayTest, AWindowStyleRunReplaysFromItsInputAndFrameLengths) {
  WindowRecorder recorder;
  std::string error;
  // Long enough for the recorder to seal blocks of events it shares with snapshots.
  const ReplayFile recorded = RecordWindowRun(recorder, 2400, error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_FALSE(recorder.stopped());
  EXPECT_GT(recorded.events.size(), 4096u);
  for (std::size_t i = 1; i < recorded.events.size(); ++i) ASSERT_LE(recorded.events[i - 1].frame, recorded.events[i].frame) << i;
  NewDataDir();
  const ReplayOutcome outcome = ReplayPlayer::Play(recorded, /*window=*/false);
  EXPECT_EQ(outcome.result, ReplayOutcome::Result::Same) << ReplayPlayer::Describe("window run", outcome);
  EXPECT_EQ(outcome.frames, recorded.frames);
  EXPECT_GT(recorded.watchFrom, 0);  // the subject placed by the level choice, after its frames
  // The size the game was laid out for opens the replay's window at it.
  ASSERT_FALSE(recorded.events.empty());
  EXPECT_EQ(recorded.events[0].kind, ReplayFile::Event::Kind::Input);
  EXPECT_EQ(recorded.events[0].input.kind, InputEvent::Kind::Screen);
  EXPECT_GT(recorded.events[0].input.width, 0);
}

// A recording stops at its limits instead of growing on: it ends where it stopped, in the state
// of that frame, and still replays to it; the log says so.
TEST_F(ReplayTest, AWindowRecordingStopsAtItsLimits) {
  struct Case {
    const char* name;
    WindowRecorder::Limits limits;
  };
  const Case cases[] = {
      {"frames", {300, ReplayFile::kMaxEvents, ReplayFile::kMaxBytes}},
      {"events", {ReplayFile::kMaxFrames, 250, ReplayFile::kMaxBytes}},
      {"bytes", {ReplayFile::kMaxFrames, ReplayFile::kMaxEvents, 20000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> warnings;
    const int sink = Log::AddSink([&warnings](LogLevel level, std::string_view text) {
      if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
    WindowRecorder recorder(c.limits);
    std::string error;
    NewDataDir();
    const ReplayFile recorded = RecordWindowRun(recorder, 700, error);
    Log::RemoveSink(sink);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_TRUE(recorder.stopped());
    EXPECT_GT(recorded.frames, 40);
    EXPECT_LT(recorded.frames, 700);
    EXPECT_LE(recorded.frames, c.limits.frames);
    EXPECT_LE(recorded.events.size(), c.limits.events);
    EXPECT_LE(recorded.ToText().size(), c.limits.bytes + 4096);  // the events within, the header and end beside them
    for (const auto& e : recorded.events) EXPECT_LT(e.frame, recorded.frames);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("the recording stopped at frame") != std::string::npos; }),
              1);
    NewDataDir();
    const ReplayOutcome outcome = ReplayPlayer::Play(recorded, /*window=*/false);
    EXPECT_EQ(outcome.result, ReplayOutcome::Result::Same) << ReplayPlayer::Describe(c.name, outcome);
    EXPECT_EQ(outcome.frames, recorded.frames);
  }
}

// The window game's ad service (the house ad, with its load time and daily cap) with the rest
// scripted: what a window session hears from outside, without a network.
ServiceSet LocalAds() {
  ServiceSet set = Services::Scripted();
  const ServiceSettings settings = ServiceSettings::Read(SettingsStore::Current());
  set.ads = std::make_unique<LocalAdService>(LocalAdService::Settings{settings.adUnits, settings.adLoadSeconds,
                                                                       settings.adRewardedUnits,
                                                                       settings.adRewardedMinSeconds,
                                                                       settings.adRewardedPerDay});
  return set;
}

int Coins(const ReplayFile& file) { return file.endState.value("coins", -1); }

TEST_F(ReplayTest, AGiftVideoOnTheLocalAdServiceReplaysToTheSameCoins) {
  SessionOptions so;
  so.seed = 3;
  so.record = true;
  so.services = LocalAds;
  std::string error;
  ReplayFile recorded;
  int coinsBefore = 0;
  {
    auto session = DriverSession::Start(so, error);
    ASSERT_TRUE(session) << error;
    Driver driver(*session);
    auto run = [&](const std::string& line) {
      const auto answer = driver.Run(line);
      EXPECT_TRUE(answer.value("ok", false)) << line << ": " << answer.dump();
      return answer;
    };
    run("frames 60");
    coinsBefore = run("state")["coins"];
    run("click Canvases/RewardedButton/GiftButton");
    run("click Canvases/SequencedRewarded/Dialog/Yes");
    run("frames 330");
    // The player closes the house ad once its countdown has run out.
    HouseAdView* view = Services::Ads().houseAd();
    ASSERT_TRUE(view && view->showing()) << "no video was shown";
    view->Close();
    run("frames 30");
    recorded = session->FinishRecording();
  }
  ASSERT_GT(Coins(recorded), coinsBefore) << "the gift paid nothing";

  // Through the text, as a file would be read.
  ReplayFile read;
  ASSERT_TRUE(ReplayFile::Parse(recorded.ToText(), read, error)) << error;
  EXPECT_EQ(read.services, recorded.services);
  NewDataDir();
  const ReplayOutcome outcome = ReplayPlayer::Play(read, /*window=*/false);
  EXPECT_EQ(outcome.result, ReplayOutcome::Result::Same) << ReplayPlayer::Describe("gift", outcome);

  // Without what the ad service answered the video is never seen and pays nothing.
  read.services.clear();
  NewDataDir();
  const ReplayOutcome bare = ReplayPlayer::Play(read, /*window=*/false);
  EXPECT_EQ(bare.result, ReplayOutcome::Result::Different);
}

// Random driven sessions that hear from every outside service: ad starts, loads and showings
// (scripted answers, or the local house ad closed early or late), the network going away and
// coming back, the internet check's address answering or not, the cloud start, the clock moving
// days on, the window's focus, restarts, launches. Each plays back to the state it was recorded in.
TEST_F(ReplayTest, RandomSessionsWithEveryServiceReplayToTheSameState) {
  const std::string address = "http://example.test/ping";
  const std::vector<std::string> actions = {
      "frames 1", "frames 7", "frames 45", "ads init ok", "ads init fail", "ads load ok", "ads load fail",
      "ads show completed", "ads show skipped", "ads show unknown", "ads show failed",
      "gift", "gift", "click Canvases/SequencedRewarded/Dialog/Back", "get ads", "net online", "net offline", "net url " + address + " ok",
      "net url " + address + " fail", "clock advance 5", "clock advance 26", "focus lost", "focus gained", "restart",
      "launch", "close ad", "key down Space", "key up Space"};
  std::set<std::string> heard;  // the services on the tapes, over every session
  int differentWithoutTape = 0;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("session " + std::to_string(seed));
    std::mt19937_64 random(seed);
    SessionOptions so;
    so.seed = seed;
    so.record = true;
    so.clock = "2027-03-10T20:00:00";
    so.initialStore = {{"services.internet.addresses", false, 0, address}, {"PlayerCoins", true, 300, ""}};
    if (seed % 2 == 0) so.services = LocalAds;
    std::string error;
    ReplayFile recorded;
    std::vector<std::string> played;
    {
      auto session = DriverSession::Start(so, error);
      ASSERT_TRUE(session) << error;
      if (seed % 3 == 0) {
        ASSERT_TRUE(session->Choose(0, -1, -1, false, error)) << error;
      }
      Driver driver(*session);
      for (int i = 0; i < 60; ++i) {
        const std::string action = actions[random() % actions.size()];
        played.push_back(action);
        if (action == "close ad") {
          if (HouseAdView* view = Services::Ads().houseAd(); view && view->showing()) view->Close();
          continue;
        }
        if (action == "gift") {
          for (const char* line : {"click Canvases/RewardedButton/GiftButton", "frames 3",
                                   "click Canvases/SequencedRewarded/Dialog/Yes", "frames 40"})
            driver.Run(line);
          continue;
        }
        if (action == "launch") {
          for (const char* line : {"press Canvases/Fire/FireButton", "frames 15", "release Canvases/Fire/FireButton",
                                   "frames 120"})
            driver.Run(line);
          continue;
        }
        driver.Run(action);  // a click on a window that is not open is refused, as a player's would miss
      }
      recorded = session->FinishRecording();
    }
    ReplayFile read;
    ASSERT_TRUE(ReplayFile::Parse(recorded.ToText(), read, error)) << error;
    NewDataDir();
    const ReplayOutcome outcome = ReplayPlayer::Play(read, /*window=*/false);
    std::string script;
    for (const std::string& a : played) script += a + "; ";
    EXPECT_EQ(outcome.result, ReplayOutcome::Result::Same) << ReplayPlayer::Describe("session", outcome) << "\n" << script;
    EXPECT_EQ(outcome.frames, recorded.frames);
    for (const TapeEntry& t : read.services) heard.insert(t.service + " " + t.what);

    read.services.clear();
    NewDataDir();
    if (ReplayPlayer::Play(read, /*window=*/false).result == ReplayOutcome::Result::Different) ++differentWithoutTape;
  }
  for (const char* service : {"ads initialized", "ads loaded", "ads showComplete", "ads showFailure", "ads loadFailed",
                              "ads.initialized value", "network value", "cloud done", "http done"})
    EXPECT_TRUE(heard.count(service)) << service << " never came";
  // Scripted answers come again from the commands; the local ad service's do not.
  EXPECT_GT(differentWithoutTape, 0);
}

TEST(ReplayViewTest, TheViewersCameraZoomsPansAndFollows) {
  ReplayView v;
  const Vec2 camera{10, 2};
  EXPECT_EQ(v.Centre(camera).x, 10);
  v.Zoom(-3);  // the wheel away: closer in
  EXPECT_NEAR(v.HalfHeight(4), 4 * std::pow(0.9f, -3.f), 1e-4);
  v.Zoom(-100);
  EXPECT_EQ(v.zoom, ReplayView::kZoomMax);
  v.Zoom(100);
  EXPECT_EQ(v.zoom, ReplayView::kZoomMin);
  // A drag leaves the game's camera where the view stood and moves it from there.
  v.Drag({1, -1}, v.Centre(camera));
  EXPECT_FALSE(v.follow);
  EXPECT_EQ(v.Centre({50, 50}).x, 11);
  EXPECT_EQ(v.Centre({50, 50}).y, 1);
  v.SetFollow(true, v.Centre(camera));
  EXPECT_EQ(v.Centre({50, 50}).x, 50);

  struct Case {
    float x;
    std::int64_t frame;
  };
  for (const Case& c : {Case{-5, 100}, Case{100, 100}, Case{200, 150}, Case{300, 200}, Case{900, 200}})
    EXPECT_EQ(TimelineFrame(c.x, 100, 200, 100, 200), c.frame) << c.x;
  EXPECT_EQ(TimelineFrame(150, 100, 200, 100, 100), 100);  // a push of no frames
}

// Going back on the timeline plays the run again from its start; a run raced to a frame is the
// same as one played to it frame by frame, and a second playing ends as recorded.
TEST_F(ReplayTest, SeekingBackPlaysTheRunAgainToTheSameState) {
  ReplayFile recorded;
  ASSERT_NO_FATAL_FAILURE(RecordOnLevel0(
      9, {"press Canvases/Fire/FireButton", "frames 25", "release Canvases/Fire/FireButton", "frames 200"}, recorded));
  const std::int64_t middle = recorded.frames / 2;
  ReplayOutcome out;
  nlohmann::json stepped;
  {
    NewDataDir();
    auto run = ReplayRun::Start(recorded, {}, out);
    ASSERT_TRUE(run) << out.message;
    while (run->frame() < middle) ASSERT_TRUE(run->Step(out));
    stepped = GameState::Capture(run->session().host());
  }
  NewDataDir();
  auto run = ReplayRun::Start(recorded, {}, out);
  ASSERT_TRUE(run) << out.message;
  ASSERT_TRUE(run->RunTo(middle, out));
  EXPECT_TRUE(GameState::Compare(stepped, GameState::Capture(run->session().host())).empty());
  EXPECT_FALSE(run->RunTo(recorded.frames + 1, out));
  EXPECT_EQ(out.result, ReplayOutcome::Result::Same) << ReplayPlayer::Describe("second playing", out);
}

// The results window's Replay in a driven, recorded session saves the run for watching, from a
// second before the launch; the file plays back to the same end, Replay click and all.
TEST_F(ReplayTest, TheResultsWindowsReplaySavesThePushForWatching) {
  SessionOptions so;
  so.seed = 4;
  so.record = true;
  std::string error;
  auto session = DriverSession::Start(so, error);
  ASSERT_TRUE(session) << error;
  ASSERT_TRUE(session->Choose(0, -1, -1, false, error)) << error;
  Driver driver(*session);
  std::int64_t released = -1;
  for (const char* line : {"frames 90", "press Canvases/Fire/FireButton", "frames 20", "release Canvases/Fire/FireButton",
                           "wait active Canvases/StatisticMenu 30", "click Canvases/StatisticMenu/Panel/ReplayButton"}) {
    const auto answer = driver.Run(line);
    ASSERT_TRUE(answer.value("ok", false)) << line;
    if (std::string(line).rfind("release", 0) == 0) released = answer["frame"];
  }
  const auto files = driver.Run("state")["replays"];
  ASSERT_EQ(files.size(), 1u);
  ReplayFile watch;
  ASSERT_TRUE(ReplayFile::Load(files[0], watch, error)) << error;
  EXPECT_LE(watch.watchFrom, released - 59);
  EXPECT_GE(watch.watchFrom, released - 62);
  session.reset();
  NewDataDir();
  const ReplayOutcome outcome = ReplayPlayer::Play(watch, /*window=*/false);
  EXPECT_EQ(outcome.result, ReplayOutcome::Result::Same) << ReplayPlayer::Describe("watch", outcome);
}

// The Replays window's and the viewer's Export: the clip made by another hurtle, its progress read
// as it goes, where it was saved at the end; a file that is no replay fails and leaves nothing.
TEST_F(ReplayTest, AClipIsMadeBesideTheGameWithItsProgress) {
  ReplayFile recorded;
  ASSERT_NO_FATAL_FAILURE(RecordOnLevel0(
      3, {"press Canvases/Fire/FireButton", "frames 20", "release Canvases/Fire/FireButton", "frames 100"}, recorded));
  std::string error;
  const std::string dir = dirs.back()->path();
  ASSERT_TRUE(recorded.Save(dir + "/push.replay", error)) << error;
  { std::ofstream(dir + "/not.replay") << "not a replay\n"; }
  setenv("XDG_VIDEOS_DIR", (dir + "/videos").c_str(), 1);
  struct Case {
    const char* replay;
    bool saved;
  };
  for (const Case& c : {Case{"/push.replay", true}, Case{"/not.replay", false}}) {
    SCOPED_TRACE(c.replay);
    ClipJob job(HURTLE_BINARY);
    const std::string started = job.StartInVideos(dir + c.replay);
    ASSERT_EQ(started, "Exporting the clip to " + job.file());
    EXPECT_EQ(job.file().rfind(dir + "/videos/hurtle-", 0), 0u) << job.file();
    EXPECT_EQ(job.StartInVideos(dir + c.replay), "A clip is being made already");
    std::vector<std::string> notices;
    bool ended = false;
    for (int i = 0; i < 6000 && !ended; ++i) {
      if (std::string n = job.PollNotice(&ended); !n.empty()) notices.push_back(n);
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(ended);
    ASSERT_FALSE(notices.empty());
    EXPECT_FALSE(job.running());
    EXPECT_EQ(std::filesystem::exists(job.file()), c.saved);
    if (c.saved) {
      EXPECT_EQ(notices.back(), "Clip saved: " + job.file());
      EXPECT_EQ(job.percent(), 100);
      EXPECT_GT(std::filesystem::file_size(job.file()), 1000u);
      // How far it got, a tenth at a time.
      EXPECT_GE(std::count_if(notices.begin(), notices.end(),
                              [](const std::string& n) { return n.rfind("Exporting the clip: ", 0) == 0; }),
                3);
    } else {
      EXPECT_EQ(notices.back(), "The clip could not be saved");
    }
    EXPECT_EQ(job.PollNotice(), "");
  }
  // The program ending while a clip is made: the clip goes on by itself and is finished.
  std::string detached;
  {
    ClipJob job(HURTLE_BINARY);
    job.StartInVideos(dir + "/push.replay");
    detached = job.file();
    EXPECT_TRUE(job.Detach());
    EXPECT_FALSE(job.running());
  }
  int status = -1;
  while (wait(&status) < 0 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(std::filesystem::file_size(detached), 1000u);
  unsetenv("XDG_VIDEOS_DIR");
}

}  // namespace
