#pragma once
/// A local date and time (wall clock, no time zone) with millisecond precision, from 0001-01-01 to
/// 9999-12-31. Its text form is culture-free ISO 8601, "2027-01-05T10:00:00", with ".mmm" appended only
/// when the milliseconds are not zero; Parse reads back exactly what ToText wrote.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hurtle {

class DateTime {
 public:
  /// The smallest date, 0001-01-01T00:00:00.
  DateTime() = default;
  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue();
  /// Nullopt when a part is out of range (month 13, 29 February of a common year, hour 24, ...).
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0);
  /// Strict: exactly the form ToText writes; anything else (other separators, a zone, a trailing
  /// character) is nullopt.
  static std::optional<DateTime> Parse(std::string_view text);
  std::string ToText() const;

  int year() const;
  int month() const;        // 1-12
  int day() const;          // 1-31
  int dayOfYear() const;    // 1-366
  int hour() const;         // 0-23
  int minute() const;
  int second() const;
  int millisecond() const;

  /// Clamped to the representable range; seconds are rounded to milliseconds.
  DateTime AddSeconds(double seconds) const;
  DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  /// This minus `earlier`, negative when `earlier` is later.
  double SecondsSince(const DateTime& earlier) const;
  double HoursSince(const DateTime& earlier) const { return SecondsSince(earlier) / 3600.0; }
  double DaysSince(const DateTime& earlier) const { return SecondsSince(earlier) / 86400.0; }

  auto operator<=>(const DateTime&) const = default;

 private:
  explicit DateTime(std::int64_t ms) : ms_(ms) {}
  std::int64_t ms_ = 0;  // milliseconds since 0001-01-01T00:00:00
};

}  // namespace hurtle
