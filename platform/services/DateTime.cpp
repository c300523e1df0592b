/*
 * Converts between calendar parts, ISO text and the one stored number, the count of milliseconds
 * since 0001-01-01. Both ways in check their input: Parse reads digits at fixed positions and
 * hands them to FromParts, which rejects impossible dates. The accessors work each part out again
 * from the count, and ToText is built on them. AddSeconds clamps, so a count stays between 0 and
 * kMaxMs.
 */
#include "platform/services/DateTime.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

namespace hurtle {

namespace {

// Fully qualified below: inside DateTime, year, month and day name its own members.
namespace chr = std::chrono;

constexpr std::int64_t kMsPerDay = 86'400'000;
const chr::sys_days kFirstDay = chr::sys_days(chr::year{1} / chr::January / 1);
const chr::sys_days kLastDay = chr::sys_days(chr::year{9999} / chr::December / 31);

std::int64_t DayIndex(const chr::year_month_day& ymd) { return (chr::sys_days(ymd) - kFirstDay).count(); }
chr::year_month_day Ymd(std::int64_t ms) { return chr::year_month_day(kFirstDay + chr::days(ms / kMsPerDay)); }
// DayIndex reads kFirstDay, so this must stay defined after it. It is the last millisecond of
// 9999-12-31.
const std::int64_t kMaxMs = DayIndex(chr::year_month_day(kLastDay)) * kMsPerDay + kMsPerDay - 1;

}  // namespace

DateTime DateTime::MaxValue() { return DateTime(kMaxMs); }

std::optional<DateTime> DateTime::FromParts(int y, int mo, int d, int h, int mi, int s, int ms) {
  // Runs before the casts to unsigned below, so a negative month or day never reaches them. ok()
  // then catches days the month lacks, such as 31 April.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
  chr::year_month_day ymd{chr::year{y}, chr::month{static_cast<unsigned>(mo)}, chr::day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) return std::nullopt;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return std::nullopt;
  // 0001-01-02T00:00:01 gives 1 * 86,400,000 + 1,000 = 86,401,000.
  return DateTime(DayIndex(ymd) * kMsPerDay + ((h * 60 + mi) * 60 + s) * 1000LL + ms);
}

std::optional<DateTime> DateTime::Parse(std::string_view t) {
  // YYYY-MM-DDTHH:MM:SS[.mmm]
  if (t.size() != 19 && t.size() != 23) return std::nullopt;
  // Takes digits only, so a sign or a space fails. It does no bounds check: the length test above
  // keeps every position inside the text.
  auto number = [&](std::size_t at, std::size_t digits, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, s, ms = 0;
  if (!number(0, 4, y) || t[4] != '-' || !number(5, 2, mo) || t[7] != '-' || !number(8, 2, d) || t[10] != 'T' ||
      !number(11, 2, h) || t[13] != ':' || !number(14, 2, mi) || t[16] != ':' || !number(17, 2, s)) {
    return std::nullopt;
  }
  // ".000" is refused because ToText never writes it; each value has just one text form.
  if (t.size() == 23 && (t[19] != '.' || !number(20, 3, ms) || ms == 0)) return std::nullopt;
  return FromParts(y, mo, d, h, mi, s, ms);
}

std::string DateTime::ToText() const {
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year(), month(), day(), hour(), minute(),
                                 second());
  if (millisecond() != 0) text += fmt::format(".{:03}", millisecond());
  return text;
}

int DateTime::year() const { return static_cast<int>(Ymd(ms_).year()); }
int DateTime::month() const { return static_cast<int>(static_cast<unsigned>(Ymd(ms_).month())); }
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(Ymd(ms_).day())); }
int DateTime::dayOfYear() const {
  chr::year_month_day ymd = Ymd(ms_);
  // 1 February is 31 days after 1 January, so it gives 32.
  return static_cast<int>((chr::sys_days(ymd) - chr::sys_days(ymd.year() / chr::January / 1)).count()) + 1;
}
int DateTime::hour() const { return static_cast<int>(ms_ % kMsPerDay / 3'600'000); }
int DateTime::minute() const { return static_cast<int>(ms_ % 3'600'000 / 60'000); }
int DateTime::second() const { return static_cast<int>(ms_ % 60'000 / 1000); }
int DateTime::millisecond() const { return static_cast<int>(ms_ % 1000); }

DateTime DateTime::AddSeconds(double seconds) const {
  // NaN would fail both clamp tests below and reach the integer cast, which is undefined for it.
  if (std::isnan(seconds)) return *this;
  double target = static_cast<double>(ms_) + std::round(seconds * 1000.0);
  if (target <= 0) return DateTime();
  // Compared as double before the cast, so infinity or a huge value is clamped, not overflowed.
  if (target >= static_cast<double>(kMaxMs)) return DateTime(kMaxMs);
  return DateTime(static_cast<std::int64_t>(target));
}

double DateTime::SecondsSince(const DateTime& earlier) const {
  return static_cast<double>(ms_ - earlier.ms_) / 1000.0;
}

}  // namespace hurtle
