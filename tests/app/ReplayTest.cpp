// Recorded runs played back in this process reach the state they were recorded in: a driven run
// with a restart in it, and a window-style run fed through Input with uneven frame lengths.
#include <gtest/gtest.h>

#include "Scripts/GameManager.h"
#include "app/Driver.h"
#include "app/DriverSession.h"
#include "app/GameHost.h"
#include "app/HeadlessPush.h"
#include "app/ReplayPlayer.h"
#include "app/ScratchDir.h"
#include "app/WindowRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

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

TEST_F(ReplayTest, AWindowStyleRunReplaysFromItsInputAndFrameLengths) {
  WindowRecorder recorder;
  Random::Seed(5);
  HostOptions ho;
  ho.scriptedServices = true;
  ho.servicesInstalled = [&] { recorder.Begin(5, 60, false); };
  std::string error;
  ReplayFile recorded;
  {
    auto host = GameHost::Create(ho, error);
    ASSERT_TRUE(host) << error;
    PushRequest request;
    ASSERT_TRUE(ChooseLevelAndSubject(*host, request, false, error)) << error;
    recorder.NoteChoice(*host, 0, -1, -1, false);
    // What a window delivers: frames of uneven length, the space bar held for a while and a tap
    // inside one frame, the mouse wandering.
    const double lengths[] = {1.0 / 60, 1.0 / 45, 1.0 / 90, 1.0 / 60, 0.05};
    Input& input = host->input();
    const int space = Input::ScancodeFromName("Space");
    for (int frame = 0; frame < 700; ++frame) {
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
    ASSERT_TRUE(host->game()->_subjectPushed || host->game()->_canRestart) << "the space bar launched nothing";
    recorded = recorder.Snapshot(*host, /*lastPushOnly=*/true);
  }
  NewDataDir();
  const ReplayOutcome outcome = ReplayPlayer::Play(recorded, /*window=*/false);
  EXPECT_EQ(outcome.result, ReplayOutcome::Result::Same) << ReplayPlayer::Describe("window run", outcome);
  EXPECT_EQ(outcome.frames, recorded.frames);
  EXPECT_GT(recorded.watchFrom, 0);  // the subject placed by the level choice, after its frames
}

}  // namespace
