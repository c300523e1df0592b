/*
 * Checks DateTime's text form, its arithmetic and the two clocks that supply it. Parse and ToText
 * are meant as an exact pair: what one writes the other reads back unchanged, and other spellings
 * are refused. The clock test compares SystemClock with the C library's local time and moves
 * ManualClock by hand.
 */
#include <gtest/gtest.h>
#include <time.h>

#include "platform/services/DateTime.h"
#include "platform/services/ManualClock.h"
#include "platform/services/SystemClock.h"

using hurtle::DateTime;

TEST(DateTime, TextReadsBackExactlyWhatWasWritten) {
  for (const char* text : {"2027-01-05T10:00:00", "2028-02-29T23:59:59.999", "0001-01-01T00:00:00",
                           "9999-12-31T23:59:59.001", "1999-12-31T00:00:00.100"}) {
    SCOPED_TRACE(text);
    auto parsed = DateTime::Parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ToText(), text);
    EXPECT_EQ(DateTime::Parse(parsed->ToText()), parsed);
  }
  // Every millisecond of a stretch of times survives the trip, not just round values.
  DateTime t = *DateTime::FromParts(2027, 3, 27, 23, 59, 58);
  // 377 and 1000 share no factor, so the steps pass through all 1000 millisecond values, five
  // times each. They cover 1885 s in total, starting two seconds before midnight, so the date
  // changes too.
  for (int i = 0; i < 5000; ++i, t = t.AddSeconds(0.377)) ASSERT_EQ(DateTime::Parse(t.ToText()), t) << t.ToText();
}

TEST(DateTime, ParseRefusesEverythingElse) {
  // Many of these are one step away from valid text: 29 February in a common year, hour 24, a
  // trailing Z, one fraction digit instead of three. A fraction of .000 is refused because ToText
  // leaves it out, so each time has a single spelling.
  for (const char* text : {"", "2027-02-29T00:00:00", "2027-13-01T00:00:00", "2027-00-10T00:00:00",
                           "2027-04-31T00:00:00", "2027-01-05 10:00:00", "2027-01-05T24:00:00", "2027-01-05T10:60:00",
                           "2027-01-05T10:00:00Z", "2027-01-05T10:00:00.5", "2027-01-05T10:00:00.000",
                           "05.01.2027 10:00:00", "1/5/2027 10:00:00 AM", "0000-01-01T00:00:00", "2027-01-05T10:00:0x",
                           "+027-01-05T10:00:00"}) {
    EXPECT_FALSE(DateTime::Parse(text)) << text;
  }
}

TEST(DateTime, ArithmeticAndParts) {
  DateTime start = *DateTime::FromParts(2027, 12, 31, 22, 30);
  // 24.1 hours are 24 hours and 6 minutes, so 22:30 on 31 December becomes 22:36 on 1 January of
  // the next year.
  DateTime reminder = start.AddHours(24.1);
  EXPECT_EQ(reminder.ToText(), "2028-01-01T22:36:00");
  EXPECT_DOUBLE_EQ(reminder.HoursSince(start), 24.1);
  EXPECT_DOUBLE_EQ(start.HoursSince(reminder), -24.1);
  EXPECT_DOUBLE_EQ(start.AddHours(24 * 10).DaysSince(start), 10.0);
  EXPECT_EQ(start.dayOfYear(), 365);
  EXPECT_EQ(DateTime::FromParts(2028, 12, 31)->dayOfYear(), 366);
  EXPECT_EQ(reminder.year(), 2028);
  EXPECT_EQ(reminder.month(), 1);
  EXPECT_EQ(reminder.day(), 1);
  EXPECT_EQ(reminder.hour(), 22);
  EXPECT_EQ(reminder.minute(), 36);
  EXPECT_LT(DateTime::MinValue(), start);
  EXPECT_EQ(DateTime::MinValue().ToText(), "0001-01-01T00:00:00");
  // Arithmetic stops at either end of the range instead of wrapping round or failing.
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().AddHours(1), DateTime::MaxValue());
}

TEST(Clock, SystemClockIsLocalTimeAndManualClockMovesOnlyWhenTold) {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  DateTime system = hurtle::SystemClock().Now();
  // struct tm counts years from 1900 and months from 0, hence the two additions.
  DateTime expected = *DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                           local.tm_min, local.tm_sec);
  // The clocks are read one after the other and the expected value has no fraction of a second, so
  // an exact match cannot be demanded.
  EXPECT_LT(std::abs(system.SecondsSince(expected)), 2.0) << system.ToText() << " vs " << expected.ToText();
  EXPECT_EQ(DateTime::Parse(system.ToText()), system);

  hurtle::ManualClock manual;
  // The analytics tests expect this starting time in their files, so a change to it affects them
  // too.
  EXPECT_EQ(manual.Now().ToText(), "2027-01-05T10:00:00");
  // 24.1 hours are 86760 s: one day and six minutes.
  manual.Advance(24.1 * 3600);
  EXPECT_EQ(manual.Now().ToText(), "2027-01-06T10:06:00");
  manual.Set(*DateTime::Parse("2030-06-01T08:00:00"));
  EXPECT_EQ(manual.Now().ToText(), "2030-06-01T08:00:00");
}
