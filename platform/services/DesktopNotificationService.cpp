/*
 * Keeps each notification as a JSON record in the settings store and shows it once its fire time
 * has come. Schedule writes a record and Update runs DeliverDue when the earliest pending time,
 * cached in nextDue_, is reached. DeliverDue works on the store alone, so it also serves a process
 * that has no service object. The store is the only state shared between processes; nextDue_ is
 * just a hint that saves reading it every second.
 */
#include "platform/services/DesktopNotificationService.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Clock.h"
#include "platform/services/LibnotifyBackEnd.h"
#include "platform/services/SystemClock.h"
#include "platform/store/SettingsStore.h"

namespace hurtle {

namespace {

constexpr std::string_view kPrefix = "services.notifications.";
// This key starts with kPrefix too, so a dump of the records also contains it and readers must
// pass over it.
constexpr const char* kLastId = "services.notifications.lastId";
constexpr double kKeepDeliveredDays = 30;

// Indexed by the numeric value of NotificationImportance, so the order must match the enum. The
// words are stored in records; changing one makes older records fall back to default.
const char* kImportance[] = {"none", "min", "low", "default", "high"};

std::string Key(long long id) { return fmt::format("{}{}", kPrefix, id); }

std::string Record(const Notification& n) {
  nlohmann::json j = {{"channel", n.channelId},
                      {"title", n.title},
                      {"text", n.text},
                      {"fire", n.fireTime.ToText()},
                      {"importance", kImportance[static_cast<int>(n.importance)]},
                      {"delivered", n.delivered}};
  // With the replace handler, text that is not valid UTF-8 gets replacement characters; the
  // default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Notification> Parse(const SettingsStore::Entry& e) {
  if (e.isInt) return std::nullopt;
  // Without exceptions, broken JSON gives a discarded value. That is no object, so each field
  // lookup below comes back empty and the record is rejected.
  nlohmann::json j = nlohmann::json::parse(e.stringValue, nullptr, false);
  auto text = [&](const char* field) -> const std::string* {
    auto it = j.is_object() ? j.find(field) : j.end();
    return it != j.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
  };
  const std::string *channel = text("channel"), *title = text("title"), *body = text("text"), *fire = text("fire"),
                    *importance = text("importance");
  std::optional<DateTime> when = fire ? DateTime::Parse(*fire) : std::nullopt;
  auto delivered = j.is_object() ? j.find("delivered") : j.end();
  long long id = 0;
  // The id is taken from the key, not the JSON, and must use up the whole rest of it: a key ending
  // in "12" gives 12, one ending in "12x" is rejected.
  auto [end, ec] = std::from_chars(e.key.data() + kPrefix.size(), e.key.data() + e.key.size(), id);
  if (!channel || !title || !body || !when || !importance || delivered == j.end() || !delivered->is_boolean() ||
      ec != std::errc() || end != e.key.data() + e.key.size()) {
    return std::nullopt;
  }
  Notification n{id, *channel, *title, *body, *when, NotificationImportance::Default, delivered->get<bool>()};
  // An unknown word leaves the importance at default, so the notification is not lost.
  for (int i = 0; i < 5; ++i) {
    if (*importance == kImportance[i]) n.importance = static_cast<NotificationImportance>(i);
  }
  return n;
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(SettingsStore& store, const Clock& clock,
                                                       std::unique_ptr<NotificationBackEnd> backEnd)
    : store_(store), clock_(clock), backEnd_(std::move(backEnd)) {
  // Finds what earlier runs left pending; otherwise nextDue_ would stay at its maximum and Update
  // would never look.
  ScheduleNextCheck();
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
  channels_.insert_or_assign(channel.id, channel);
}

long long DesktopNotificationService::Schedule(std::string_view channelId, std::string_view title,
                                               std::string_view text, DateTime fireTime) {
  Notification n{0, std::string(channelId), std::string(title), std::string(text), fireTime,
                 NotificationImportance::Default, false};
  if (auto c = channels_.find(channelId); c != channels_.end()) {
    // The importance is copied into the record, so registering the channel again later does not
    // change notifications already scheduled.
    n.importance = c->second.importance;
  } else {
    LogOnce(fmt::format("notifications.channel.{}", channelId), LogLevel::Warning,
            fmt::format("notifications: channel {:?} was never registered; its notifications use default importance",
                        std::string(channelId)));
  }
  // Numbering goes on from the stored last id, so a new run does not reuse the keys of earlier
  // ones.
  n.id = static_cast<long long>(store_.GetInt(kLastId)) + 1;
  store_.SetInt(kLastId, static_cast<int>(n.id));
  store_.SetString(Key(n.id), Record(n));
  nextDue_ = std::min(nextDue_, fireTime);
  return n.id;
}

std::vector<Notification> DesktopNotificationService::Load(const SettingsStore& store) {
  std::vector<Notification> out;
  for (const auto& e : store.Dump(kPrefix)) {
    if (e.key == kLastId) continue;
    if (auto n = Parse(e)) {
      out.push_back(std::move(*n));
    } else {
      LogOnce("notifications.record." + e.key, LogLevel::Warning,
              fmt::format("notifications: ignoring the unreadable record {}", e.key));
    }
  }
  // Sorted by number, since as text id 10 would come before id 2.
  std::sort(out.begin(), out.end(), [](const Notification& a, const Notification& b) { return a.id < b.id; });
  return out;
}

std::vector<Notification> DesktopNotificationService::Scheduled() const { return Load(store_); }

void DesktopNotificationService::ScheduleNextCheck() {
  nextDue_ = DateTime::MaxValue();
  for (const auto& n : Load(store_)) {
    if (!n.delivered) nextDue_ = std::min(nextDue_, n.fireTime);
  }
}

void DesktopNotificationService::Update(double realSeconds) {
  sinceCheck_ += realSeconds;
  if (sinceCheck_ < 1.0) return;
  sinceCheck_ = 0;
  // If another process has already delivered the record behind nextDue_, the pass below shows
  // nothing and ScheduleNextCheck moves the time on.
  if (clock_.Now() < nextDue_) return;
  DeliverDue(store_, clock_.Now(), *backEnd_);
  ScheduleNextCheck();
}

int DesktopNotificationService::DeliverDue(SettingsStore& store, DateTime now, NotificationBackEnd& backEnd) {
  int shown = 0;
  for (const auto& e : store.Dump(kPrefix)) {
    std::optional<Notification> n = Parse(e);
    if (!n) continue;  // the last id, or a record Load already complained about
    if (n->delivered) {
      if (now.DaysSince(n->fireTime) > kKeepDeliveredDays) store.DeleteKey(e.key);
      continue;
    }
    // A fire time equal to now counts as due, which agrees with the test in Update.
    if (n->fireTime > now) continue;
    n->delivered = true;
    // Against the very text read as undelivered: if anyone delivered it since, this fails.
    if (!store.CompareAndSetString(e.key, e.stringValue, Record(*n))) continue;
    // Shown only after the claim succeeded: a crash between the two loses the notification but
    // cannot show it twice.
    backEnd.Show(*n);
    ++shown;
  }
  return shown;
}

int DesktopNotificationService::DeliverDueNotifications(SettingsStore& store) {
  LibnotifyBackEnd backEnd;
  return DeliverDue(store, SystemClock().Now(), backEnd);
}

}  // namespace hurtle
