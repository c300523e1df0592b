// Coins, the counting-up label, air time and its pay, slow motion and the easing back.
#include <fmt/format.h>

#include "Scripts/Controls/FireButton.h"
#include "Scripts/Controls/TopControls.h"
#include "Scripts/GameManager.h"
#include "Scripts/ProgressKeys.h"
#include "Scripts/Subjects/PartStatistic.h"
#include "Scripts/Subjects/SubjectPusher.h"
#include "platform/core/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"
#include "tests/game/GameFixture.h"

using namespace hurtle;

namespace {

class CoinsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    StartGame();
    Frame();
    coinEvents = gm().OnPlayerCoinsChange.Add([this] { ++events; });
  }
  void TearDown() override {
    gm().OnPlayerCoinsChange.Remove(coinEvents);
    GameFixture::TearDown();
  }
  // The balance, counted up and settled.
  void SettleAt(int coins) {
    gm().ZeroPlayerCoins();
    gm().AddPlayerCoins(coins);
    Frames(200, 0.05);
    events = 0;
  }

  int events = 0;
  std::uint64_t coinEvents = 0;
};

TEST_F(CoinsTest, TheLabelCountsUpInStepsThatFollowTheSizeOfTheCredit) {
  struct Checkpoint {
    int frames;  // frames of 0.05 s (time scale 1) after the credit
    int shownAboveStart;
    int events;
  };
  struct Case {
    int credit;
    std::vector<Checkpoint> checkpoints;
  };
  const Case cases[] = {
      // below 10: one coin every 0.1 s
      {9, {{1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 2, 0}, {17, 8, 0}, {18, 9, 1}}},
      // 10 to 99: one coin at every wait of 0.01 s, which lasts a frame
      {10, {{1, 1, 0}, {2, 2, 0}, {9, 9, 0}, {10, 10, 1}}},
      // 100 to 499: five at a time, single coins for the last steps
      {100, {{1, 5, 0}, {19, 95, 0}, {20, 96, 0}, {23, 99, 0}, {24, 100, 1}}},
      // 500 and more: a fiftieth per frame, then single coins: 49 frames to 980, 20 more to 1000
      {1000, {{1, 20, 0}, {49, 980, 0}, {50, 981, 0}, {68, 999, 0}, {69, 1000, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("credit {}", c.credit));
    SettleAt(500);
    gm().AddPlayerCoins(c.credit);
    EXPECT_EQ(gm().GetPlayerCoins(), 500 + c.credit);  // the balance changes at once
    EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCoins), 500 + c.credit);
    EXPECT_EQ(CoinLabel(), "500");
    int frame = 0;
    for (const Checkpoint& p : c.checkpoints) {
      while (frame < p.frames) {
        Frame(0.05);
        ++frame;
      }
      EXPECT_EQ(CoinLabel(), std::to_string(500 + p.shownAboveStart)) << "after " << p.frames << " frames";
      EXPECT_EQ(events, p.events) << "after " << p.frames << " frames";
    }
  }
}

TEST_F(CoinsTest, ACreditOfZeroShowsTheBalanceAtOnce) {
  SettleAt(40);
  gm()._topControls->playerCoinsAmount->SetText("stale");
  gm().AddPlayerCoins(0);
  EXPECT_EQ(CoinLabel(), "40");
  EXPECT_EQ(events, 1);
}

TEST_F(CoinsTest, OverlappingCreditsEndOnTheFinalBalance) {
  SettleAt(0);
  gm().AddPlayerCoins(9);  // slow: one coin per 0.1 s
  Frames(2, 0.05);
  ASSERT_EQ(CoinLabel(), "1");
  gm().AddPlayerCoins(10);  // one coin a frame: done long before the first credit
  EXPECT_EQ(gm().GetPlayerCoins(), 19);
  Frames(10, 0.05);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(CoinLabel(), "19");
  Frames(2, 0.05);
  EXPECT_NE(CoinLabel(), "19");  // the first count-up is still on its way
  Frames(10, 0.05);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(CoinLabel(), "19");  // and ends on the balance, not on its own target
  EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCoins), 19);
}

TEST_F(CoinsTest, SpendingAndZeroingShowTheBalanceAtOnce) {
  SettleAt(300);
  gm().SpendPlayerConis(120);
  EXPECT_EQ(CoinLabel(), "180");
  EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCoins), 180);
  EXPECT_EQ(events, 1);
  gm().ZeroPlayerCoins();
  EXPECT_EQ(CoinLabel(), "0");
  EXPECT_EQ(store().GetInt(ProgressKeys::PlayerCoins), 0);
  EXPECT_EQ(events, 2);
}

TEST_F(CoinsTest, AirTimePaysForEveryWholeSecondOffTheGround) {
  struct Case {
    const char* name;
    int frames;  // of 0.25 s, time scale 1
    int contacts;
    int payments;
    float airtime;
  };
  const Case cases[] = {
      {"0.75 s in the air", 3, 0, 0, 0.75f},
      {"1 s in the air", 4, 0, 1, 1.f},
      {"2.5 s in the air", 10, 0, 2, 2.5f},
      {"3 s on the ground", 12, 1, 0, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FireButton::OnFireButtonChange.Invoke(false, 0);  // a restart clears the records
    gm().CoinsForAirtimePerPushAmount = 0;
    SettleAt(0);
    FireButton::OnFireButtonChange.Invoke(true, 0);  // the launch
    gm().collisionAmountInMoment = c.contacts;
    Frames(c.frames, 0.25);
    EXPECT_FLOAT_EQ(gm().recordAirtime, c.airtime);
    EXPECT_EQ(gm().recordAirtimeRounded, c.payments);
    EXPECT_EQ(gm().CoinsForAirtimePerPushAmount, gm().PriceForAirtime * c.payments);
    EXPECT_EQ(gm().GetPlayerCoins(), gm().PriceForAirtime * c.payments);
  }
}

TEST_F(CoinsTest, AirTimeStopsAtTheRestThoughThePushStaysUnderWay) {
  FireButton::OnFireButtonChange.Invoke(true, 0);
  Frames(2, 0.25);
  SubjectPusher::OnZeroRagdollSpeed.Invoke();
  Frames(8, 0.25);
  EXPECT_TRUE(gm()._subjectPushed);
  EXPECT_TRUE(gm()._subjectStopped);
  EXPECT_FLOAT_EQ(gm().recordAirtime, 0.5f);
  EXPECT_EQ(gm().CoinsForAirtimePerPushAmount, 0);
  FireButton::OnFireButtonChange.Invoke(true, 0);  // the next launch counts again
  EXPECT_FALSE(gm()._subjectStopped);
  Frames(2, 0.25);
  EXPECT_FLOAT_EQ(gm().recordAirtime, 1.f);
}

TEST_F(CoinsTest, AFractureSlowsTimeAndThePushEasesItBack) {
  Time& time = scene().time();
  FireButton::OnFireButtonChange.Invoke(true, 0);
  PartStatistic::OnBoneBreaking.Invoke();
  EXPECT_FLOAT_EQ(time.timeScale(), 0.15f);
  EXPECT_FLOAT_EQ(time.fixedDeltaTime(), 0.003f);

  // The first frame eases by its scaled frame time: f = 0.1 × 0.15 × 3.
  Frame(0.1);
  EXPECT_NEAR(time.timeScale(), 0.15f + 0.85f * 0.045f, 1e-5);
  EXPECT_NEAR(time.fixedDeltaTime(), 0.003f + 0.017f * 0.045f, 1e-6);
  float previous = time.timeScale();
  for (int i = 0; i < 60; ++i) {
    Frame(0.05);
    ASSERT_GT(time.timeScale(), previous);
    previous = time.timeScale();
  }
  EXPECT_GT(time.timeScale(), 0.99f);
  EXPECT_NEAR(time.fixedDeltaTime(), 0.02f, 2e-4);

  // Every fracture starts the slow motion again; the open pause menu holds the easing.
  PartStatistic::OnBoneBreaking.Invoke();
  Find("Canvases/PauseMenu").SetActive(true);
  Frames(5, 0.1);
  EXPECT_FLOAT_EQ(time.timeScale(), 0.15f);
  Find("Canvases/PauseMenu").SetActive(false);

  gm()._slowTimeOnBoneBreaking = false;
  time.SetTimeScale(1);
  PartStatistic::OnBoneBreaking.Invoke();
  EXPECT_FLOAT_EQ(time.timeScale(), 1.f);
}

}  // namespace
