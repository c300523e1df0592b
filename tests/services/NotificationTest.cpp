/*
 * Exercises desktop notifications with a clock moved by hand and a back end that records what it
 * is asked to show. Scheduled records live in the settings file, so opening that file again plays
 * a restart, and a second connection to it plays a delivery run beside the game. Time reaches the
 * service in two ways: the clock decides what is due, while the seconds given to Update decide
 * when it looks. The remaining tests run the libnotify back end with and without a session bus,
 * and the scripted service.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "platform/services/DesktopNotificationService.h"
#include "platform/services/LibnotifyBackEnd.h"
#include "platform/services/ManualClock.h"
#include "platform/services/RecordingNotificationBackEnd.h"
#include "platform/services/ScriptedNotificationService.h"
#include "platform/store/SettingsStore.h"

using namespace hurtle;

namespace {

const NotificationChannel kChannel{"channelDailyReward_id", "Ежедневные нагарады",
                                   "Канал сообщений о ежедневных наградах", NotificationImportance::High};

// One run of the game: the store opened from the file, the service with a recording back end.
struct GameRun {
  // Declared before the service, which is built on this store: members are destroyed in reverse
  // order, so the service goes first.
  std::unique_ptr<SettingsStore> store;
  // Borrowed: the back end itself is moved into the service, so this must not be used after the
  // service is gone.
  RecordingNotificationBackEnd* shown;
  std::unique_ptr<DesktopNotificationService> service;
  GameRun(const std::string& file, const Clock& clock) : store(SettingsStore::Open(file)) {
    auto backEnd = std::make_unique<RecordingNotificationBackEnd>();
    shown = backEnd.get();
    service = std::make_unique<DesktopNotificationService>(*store, clock, std::move(backEnd));
    service->RegisterChannel(kChannel);
  }
};

TEST(DesktopNotifications, AReminderScheduledBeforeARestartIsDeliveredOnceWhenDue) {
  TempDir dir;
  ManualClock clock;
  const std::string file = dir / "settings.sqlite";
  // 24.1 hours is 24 hours and 6 minutes, which the two clock steps below cover one after the
  // other.
  const DateTime fire = clock.Now().AddHours(24.1);
  {
    GameRun first(file, clock);
    EXPECT_EQ(first.service->Schedule(kChannel.id, "Reward ready!", "Take your daily reward", fire), 1);
    first.service->Update(1.0);
    EXPECT_TRUE(first.shown->shown().empty());
  }
  // An optional, so that this run can be ended with reset() before the third one opens the file.
  std::optional<GameRun> restarted;
  restarted.emplace(file, clock);
  GameRun& second = *restarted;
  auto kept = second.service->Scheduled();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].title, "Reward ready!");
  EXPECT_EQ(kept[0].text, "Take your daily reward");
  EXPECT_EQ(kept[0].channelId, kChannel.id);
  EXPECT_EQ(kept[0].fireTime, fire);
  // Schedule was given only the channel id; the importance comes from the registered channel.
  EXPECT_EQ(kept[0].importance, NotificationImportance::High);
  EXPECT_FALSE(kept[0].delivered);

  clock.Advance(24 * 3600);
  second.service->Update(1.0);
  EXPECT_TRUE(second.shown->shown().empty()) << "not due for six more minutes";
  clock.Advance(6 * 60);
  // The Update(1.0) above used up its second, so this half second is too early for another look
  // although the clock is past the fire time. The next half completes the second and the reminder
  // is shown.
  second.service->Update(0.5);
  EXPECT_TRUE(second.shown->shown().empty()) << "checked once a second of real time";
  second.service->Update(0.5);
  ASSERT_EQ(second.shown->shown().size(), 1u);
  EXPECT_EQ(second.shown->shown()[0].title, "Reward ready!");
  for (int i = 0; i < 5; ++i) second.service->Update(1.0);
  EXPECT_EQ(second.shown->shown().size(), 1u);
  EXPECT_TRUE(second.service->Scheduled()[0].delivered);
  // The first run gave out id 1, so a 2 here shows that numbering takes account of the records in
  // the file.
  EXPECT_EQ(second.service->Schedule(kChannel.id, "next", "one", fire.AddHours(48)), 2) << "ids go on after a restart";

  restarted.reset();
  GameRun third(file, clock);
  // Record 1 is already delivered and record 2 is due 48 hours after it, so nothing is shown, yet
  // both are still listed.
  third.service->Update(1.0);
  EXPECT_TRUE(third.shown->shown().empty()) << "delivered stays delivered across a restart";
  EXPECT_EQ(third.service->Scheduled().size(), 2u);
}

TEST(DesktopNotifications, TheGameAndADeliveryRunOnOneFileShowANotificationOnce) {
  TempDir dir;
  ManualClock clock;
  GameRun game(dir / "settings.sqlite", clock);
  game.service->Schedule(kChannel.id, "due", "now", clock.Now().AddSeconds(-1));
  game.service->Schedule(kChannel.id, "later", "tomorrow", clock.Now().AddHours(24));
  // A connection of its own to the same file, so the two sides can learn of each other's
  // deliveries only through the stored records.
  auto delivery = SettingsStore::Open(dir / "settings.sqlite");
  RecordingNotificationBackEnd timerShown;
  EXPECT_EQ(DesktopNotificationService::DeliverDue(*delivery, clock.Now(), timerShown), 1);
  // The delivery run has already taken "due", so the game must find it marked and stay silent.
  game.service->Update(1.0);
  EXPECT_TRUE(game.shown->shown().empty());
  EXPECT_EQ(DesktopNotificationService::DeliverDue(*delivery, clock.Now(), timerShown), 0);
  ASSERT_EQ(timerShown.shown().size(), 1u);
  EXPECT_EQ(timerShown.shown()[0].title, "due");

  // Delivered records are dropped a month after their time; pending ones stay.
  EXPECT_EQ(DesktopNotificationService::DeliverDue(*delivery, clock.Now().AddHours(24 * 31), timerShown), 1);
  // "later" was due at 24 hours. At 31 days it is 30 days old and still gets delivered; at 32 days
  // it is 31 days old, already delivered, and dropped, which leaves the list empty.
  EXPECT_EQ(DesktopNotificationService::DeliverDue(*delivery, clock.Now().AddHours(24 * 32), timerShown), 0);
  EXPECT_TRUE(game.service->Scheduled().empty());
}

TEST(DesktopNotifications, UnknownChannelAndUnreadableRecordsAreLoggedNotFatal) {
  TempDir dir;
  ManualClock clock;
  LogCapture log;
  GameRun run(dir / "settings.sqlite", clock);
  run.service->Schedule("nobody_id", "t", "x", clock.Now());
  // A second use of the same unknown id must not log again: the count below stays at 1.
  run.service->Schedule("nobody_id", "t2", "x", clock.Now());
  EXPECT_EQ(log.Count("\"nobody_id\" was never registered"), 1);
  // Planted under the key prefix of the service's own records, so the next Update comes across it.
  run.store->SetString("services.notifications.77", "{not json");
  run.service->Update(1.0);
  // Both readable records are shown in spite of the broken one, with the default importance
  // because no channel supplies another.
  ASSERT_EQ(run.shown->shown().size(), 2u);
  EXPECT_EQ(run.shown->shown()[0].importance, NotificationImportance::Default);
  EXPECT_EQ(log.Count("unreadable record services.notifications.77"), 1);
}

TEST(LibnotifyBackEnd, WithoutASessionBusNothingIsShownAndThatIsLoggedOnce) {
  // Both variables have to change: without an address, a session bus can still be found through
  // its socket in the runtime directory.
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent");
  LogCapture log;
  EXPECT_FALSE(LibnotifyBackEnd::SessionBusPresent());
  {
    LibnotifyBackEnd backEnd;
    Notification n;
    n.title = "Reward ready!";
    backEnd.Show(n);
    backEnd.Show(n);
  }  // the destructor finishes the queue
  // The missing session is reported once per back end, but each notice that could not be shown
  // gets its own line.
  EXPECT_EQ(log.Count("no D-Bus session"), 1) << log.text();
  EXPECT_EQ(log.Count("notification not shown: Reward ready!"), 2) << log.text();
}

TEST(LibnotifyBackEnd, OnASessionBusTheLibraryIsOpenedAndAsked) {
  // A private session bus with no notification service on it: libnotify is loaded when the first
  // notice comes, starts, and is told by the bus that nobody shows notices (or somebody does).
  FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
  char address[512] = {}, pid[32] = {};
  // The daemon prints its address first and its process id second. popen succeeds even if the
  // program is missing, since it only starts a shell, so the failed read is what reveals that.
  const bool started = daemon && std::fgets(address, sizeof address, daemon) && std::fgets(pid, sizeof pid, daemon);
  if (daemon) pclose(daemon);
  if (!started) GTEST_SKIP() << "no dbus-daemon here";
  std::string bus = address;
  // fgets keeps the newline, which must not become part of the address.
  bus.erase(bus.find_last_not_of("\n") + 1);
  ScopedEnv env("DBUS_SESSION_BUS_ADDRESS", bus.c_str());
  LogCapture log;
  {
    // The scope ends before the bus is killed and the log is read, so the queued notice has been
    // dealt with by then.
    LibnotifyBackEnd backEnd;
    Notification n;
    n.title = "Reward ready!";
    backEnd.Show(n);
  }
  // The daemon forked itself into the background, so pclose does not end it and it has to be
  // stopped by its id.
  kill(std::stoi(pid), SIGTERM);
  EXPECT_EQ(log.Count("could not be loaded"), 0) << log.text();
  EXPECT_EQ(log.Count("lacks a function"), 0) << log.text();
  EXPECT_EQ(log.Count("could not start"), 0) << log.text();
  EXPECT_EQ(log.Count("no D-Bus session"), 0) << log.text();
}

TEST(ScriptedNotifications, RecordsChannelsAndSchedules) {
  ScriptedNotificationService n;
  n.RegisterChannel(kChannel);
  DateTime fire = *DateTime::Parse("2027-01-06T10:06:00");
  EXPECT_EQ(n.Schedule(kChannel.id, "Reward ready!", "Take your daily reward", fire), 1);
  ASSERT_EQ(n.channels().count(kChannel.id), 1u);
  EXPECT_EQ(n.channels().at(kChannel.id).name, "Ежедневные нагарады");
  ASSERT_EQ(n.Scheduled().size(), 1u);
  EXPECT_EQ(n.Scheduled()[0].fireTime, fire);
  EXPECT_EQ(n.Scheduled()[0].importance, NotificationImportance::High);
}

}  // namespace
