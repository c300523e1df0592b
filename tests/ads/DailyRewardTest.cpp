// The daily reward: when its window opens, what taking a reward does, the reminder notification,
// and a stored date that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>

#include "Scripts/AdvertisingAndBonuses/ButtonDailyRewardData.h"
#include "Scripts/AdvertisingAndBonuses/DailyReward.h"
#include "Scripts/AdvertisingAndBonuses/DailyRewardMenu.h"
#include "Scripts/GameManager.h"
#include "Scripts/Sounds/AudioManager.h"
#include "platform/services/ManualClock.h"
#include "platform/services/ScriptedAnalyticsService.h"
#include "platform/services/ScriptedNotificationService.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/ads/AdsFixture.h"

using namespace hurtle;

namespace {

// These tests drive the daily reward through whole game starts on a clock they set by hand. A
// start compares the stored date of the last reward with the clock: the window opens once 24 hours
// have passed and the series of eight is unfinished. Pressing the day on offer pays coins, raises
// the stored counter and stores the current moment, from which the next day is counted. The date
// and counter in the settings store are the state that links one start to the next, so the tests
// write them before the game starts.
const std::string kWindow = "Canvases/DailyReward";
const std::string kDays = kWindow + "/Dialog/Day";
const DateTime kNow = *DateTime::FromParts(2027, 3, 1, 9, 30);

class Daily : public AdsFixture {
 protected:
  // A start of the game at kNow, `hoursSince` after the last reward, with `taken` rewards taken.
  void StartAfter(double hoursSince, int taken) {
    // The lambda prepares the clock and the store ahead of the game's own check. With 25 hours and
    // 0 taken, the stored date is 08:30 on the day before kNow and the first reward is due.
    StartAndSettle([=] {
      clock().Set(kNow);
      SettingsStore::Current().SetString("LastRewardDate", kNow.AddHours(-hoursSince).ToText());
      SettingsStore::Current().SetInt("DailyRewardedCounter", taken);
    });
  }
  std::vector<Notification> Reminders() const { return notifications().Scheduled(); }
  // The objects are numbered from zero, so Day(2) is the third reward of the series.
  ButtonDailyRewardData& Day(int i) const { return *Find(kDays + std::to_string(i)).GetComponent<ButtonDailyRewardData>(); }
};

TEST_F(Daily, TheFirstStartStartsTheSeriesWithoutAWindowAndRemindsADayLater) {
  StartAndSettle([] { clock().Set(kNow); });
  EXPECT_FALSE(Active(kWindow));
  EXPECT_EQ(store().GetString("LastRewardDate"), kNow.ToText());
  EXPECT_TRUE(store().HasKey("DailyRewardedCounter"));
  EXPECT_EQ(store().GetInt("DailyRewardedCounter", -1), 0);

  const auto& channels = notifications().channels();
  ASSERT_EQ(channels.count("channelDailyReward_id"), 1u);
  const NotificationChannel& channel = channels.at("channelDailyReward_id");
  EXPECT_EQ(channel.name, "Ежедневные нагарады");
  EXPECT_EQ(channel.description, "Канал сообщений о ежедневных наградах");
  EXPECT_EQ(channel.importance, NotificationImportance::High);

  const std::vector<Notification> reminders = Reminders();
  ASSERT_EQ(reminders.size(), 1u);
  const Notification& n = reminders[0];
  EXPECT_EQ(n.channelId, "channelDailyReward_id");
  EXPECT_EQ(n.title, "Reward ready!");
  EXPECT_EQ(n.text, "Take your daily reward");
  // 24 hours and 6 minutes are 86,760 seconds, or 24.1 hours. The reminder therefore comes a
  // little after the 24-hour limit, when a new start really does open the window.
  EXPECT_EQ(n.fireTime, kNow.AddSeconds(24 * 3600 + 6 * 60));
  EXPECT_EQ(n.importance, NotificationImportance::High);
}

TEST_F(Daily, TheWindowOpensADayAfterTheLastRewardUntilTheSeriesIsComplete) {
  struct Case {
    const char* name;
    double hours;
    int taken;
    bool window;
    bool reminder;
  };
  // The rows pin both edges of the rule. 24.0 hours is already enough while 23.9 is not, and 7
  // taken still leaves the eighth reward to offer. That last row expects no reminder, because
  // nothing follows the eighth reward.
  const Case cases[] = {
      {"23.9 hours later", 23.9, 0, false, false},
      {"24.0 hours later", 24.0, 0, true, true},
      {"ten days later with two taken", 240, 2, true, true},
      {"the last reward of the series", 30, 7, true, false},
      {"the series is complete", 30, 8, false, false},
      {"long after the series is complete", 2400, 8, false, false},
  };
  // The rows share one test, so a row that expects no reminder after one that had a reminder also
  // shows that reminders do not carry over to the next start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfter(c.hours, c.taken);
    EXPECT_EQ(Active(kWindow), c.window);
    EXPECT_EQ(Reminders().size(), c.reminder ? 1u : 0u);
    if (c.reminder) {
      EXPECT_EQ(Reminders()[0].fireTime, kNow.AddHours(24.1)) << "counted from this start";
    }
    EXPECT_EQ(store().GetInt("DailyRewardedCounter"), c.taken) << "a check alone takes nothing";
  }
}

TEST_F(Daily, TheWindowOffersOnlyTodaysRewardAfterAGap) {
  // Ten days without a start neither skip rewards nor reset the series: with two taken, index 2 is
  // offered just as it would be after one day.
  StartAfter(240, 2);
  ASSERT_TRUE(Active(kWindow));
  DailyRewardMenu& menu = *gm().dailyRewardMenu.get();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    ButtonDailyRewardData& d = Day(i);
    // The prize grows by 100 a day: index 2 shows +300, the sum that the press below has to pay.
    EXPECT_EQ(d.PriceText->text, "+" + std::to_string(100 * (i + 1)));
    EXPECT_EQ(d.DailyButton->interactable, i == 2);
    EXPECT_EQ(d.IconLock->activeSelf(), i > 2);
    if (i < 2) {
      EXPECT_EQ(d.ButtonImage->color, menu._readyReward);
    } else if (i == 2) {
      EXPECT_EQ(d.ButtonImage->color, menu._currentReward);
    }
  }

  const int coins = gm().GetPlayerCoins();
  // The clock moves on so that the moment of opening and the moment of taking differ. Without
  // these 90 seconds the date check below could not tell which of the two was stored.
  clock().Advance(90);
  Press(kDays + "2");
  EXPECT_FALSE(Active(kWindow));
  EXPECT_EQ(gm().GetPlayerCoins(), coins + 300);
  EXPECT_EQ(store().GetInt("PlayerCoins"), coins + 300);
  EXPECT_EQ(store().GetInt("DailyRewardedCounter"), 3);
  EXPECT_EQ(store().GetString("LastRewardDate"), kNow.AddSeconds(90).ToText()) << "the time it was taken";
  EXPECT_TRUE(gm().audioManager->CheckIsPlaying("buy_01"));
  ASSERT_EQ(analytics().events().size(), 1u);
  EXPECT_EQ(analytics().events()[0].name, "dailyReward_take");
  // The event carries the number of the day counted from one, so the button with index 2 reports
  // 3, the same value as the new counter.
  EXPECT_EQ(analytics().events()[0].params.at("day"), AnalyticsValue(3));

  // Pressing again (a stale click) pays nothing more.
  Find(kWindow).SetActive(true);
  // The counter now stands at 3, so index 2 belongs to a reward already taken. The window was
  // reopened by hand to get the press through to the button.
  Press(kDays + "2");
  EXPECT_EQ(store().GetInt("DailyRewardedCounter"), 3);
}

TEST_F(Daily, TheCloseControlClosesTheWindowWithoutTakingTheReward) {
  StartAfter(25, 0);
  ASSERT_TRUE(Active(kWindow));
  const int coins = gm().GetPlayerCoins();
  Press(kWindow + "/Dialog/Close");
  EXPECT_FALSE(Active(kWindow));
  EXPECT_EQ(gm().GetPlayerCoins(), coins);
  EXPECT_EQ(store().GetInt("DailyRewardedCounter"), 0);
}

TEST_F(Daily, ATakenRewardIsDueAgainADayLaterOnTheNextStart) {
  // The process id in the folder name keeps test processes that run side by side apart. The folder
  // is emptied first, since a leftover store would turn the first start into a later one.
  const std::string data = std::string(HURTLE_TEST_BINARY_DIR) + "/daily-" + std::to_string(getpid());
  std::filesystem::remove_all(data);
  // The starts in this test share one data folder, so each later one finds the date and counter
  // that the one before it left behind.
  StartGame([] { clock().Set(kNow); }, data);
  Frames(3);
  EXPECT_FALSE(Active(kWindow));

  const DateTime nextDay = kNow.AddHours(24);
  StartGame([&] { clock().Set(nextDay); }, data);
  Frames(3);
  ASSERT_TRUE(Active(kWindow));
  Press(kDays + "0");
  EXPECT_EQ(store().GetInt("PlayerCoins"), 100);

  // 23.5 hours after the taking is 47.5 hours after the first start. A count from the first start
  // would open the window here; a count from the taking keeps it closed.
  StartGame([&] { clock().Set(nextDay.AddHours(23.5)); }, data);
  Frames(3);
  EXPECT_FALSE(Active(kWindow)) << "the day is counted from the moment the reward was taken";
  StartGame([&] { clock().Set(nextDay.AddHours(24.2)); }, data);
  Frames(3);
  EXPECT_TRUE(Active(kWindow));
  EXPECT_TRUE(Day(1).DailyButton->interactable);
  // The game is closed before its data folder is deleted, so it no longer uses the files there.
  host.reset();
  std::filesystem::remove_all(data);
}

TEST_F(Daily, AStoredDateThatCannotBeReadIsReplacedAndTheStartGoesOn) {
  StartAndSettle([] {
    clock().Set(kNow);
    SettingsStore::Current().SetString("LastRewardDate", "05.01.2027 10:00:00");
    SettingsStore::Current().SetInt("DailyRewardedCounter", 3);
  });
  EXPECT_FALSE(Active(kWindow));
  EXPECT_TRUE(Active("Canvases/LevelsMenu")) << "the game opens as usual";
  EXPECT_EQ(store().GetString("LastRewardDate"), kNow.ToText());
  // Only the date is replaced. The counter stays at 3, so the series goes on with its fourth
  // reward instead of beginning again.
  EXPECT_EQ(store().GetInt("DailyRewardedCounter"), 3);
  EXPECT_EQ(Logged("LastRewardDate \"05.01.2027 10:00:00\" cannot be read"), 1);
  ASSERT_EQ(Reminders().size(), 1u) << "the next reward is due a day from now";
}

TEST_F(Daily, TheSimpleOnceADayCheckOnlyWritesLogLines) {
  StartAndSettle([] { clock().Set(kNow); });
  // The start itself has just stored a date, so it has to be removed afterwards, not in the lambda
  // above.
  store().DeleteKey("LastRewardDate");  // never rewarded
  SceneObject* holder = host->scene().CreateObject("OnceADay");
  auto* once = holder->AddComponent<DailyReward>();
  Frame();
  once->CheckReward();
  EXPECT_EQ(Logged("Вы получили награду в размере 100 единиц."), 1);
  // This flag is what makes the second call answer that today's reward was already taken.
  EXPECT_EQ(store().GetInt("RewardedToday"), 1);
  once->CheckReward();
  EXPECT_EQ(Logged("Вы уже получили награду сегодня."), 1);
  EXPECT_EQ(gm().GetPlayerCoins(), 0) << "it pays nothing";

  // A reward 6 hours ago: a quarter day is left.
  store().SetInt("RewardedToday", 0);
  // With the flag back at 0, the date decides the answer. 6 of 24 hours have passed and 18 remain,
  // which the log line gives as 0.75 days.
  store().SetString("LastRewardDate", kNow.AddHours(-6).ToText());
  // A second component is added after the store was changed, so the check does not depend on what
  // the first one may have read earlier.
  auto* fresh = holder->AddComponent<DailyReward>();
  Frame();
  fresh->CheckReward();
  EXPECT_EQ(Logged("Вы должны ждать еще 0.75 дней для получения награды."), 1);
}

}  // namespace
