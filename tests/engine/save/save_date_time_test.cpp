// Calendar arithmetic and the text form of the saved date-time.
#include <gtest/gtest.h>

#include "engine/save/date_time.h"

namespace tw {
namespace {

// One instant in three forms. The test converts between them in each direction, so a row ties
// FromCivil, ToCivil, FormatDateTime and ParseDateTime to the same values.
struct CivilCase {
  CivilTime civil;
  std::int64_t seconds;  // since 1970-01-01T00:00:00
  const char* text;
};

TEST(SaveDateTime, CivilFieldsMapToSecondsAndTextBothWays) {
  // The 1900 row checks the century rule: 70 * 365 days plus 17 leap days (1904 to 1968) is 25567
  // days, times 86400 is 2208988800. Counting 1900 as a leap year would be off by a day.
  const CivilCase cases[] = {
      {{1970, 1, 1, 0, 0, 0, 0}, 0, "1970-01-01T00:00:00.000000"},
      {{2017, 1, 1, 0, 0, 0, 0}, 1483228800, "2017-01-01T00:00:00.000000"},
      {{2000, 2, 29, 23, 59, 59, 0}, 951868799, "2000-02-29T23:59:59.000000"},
      {{1900, 1, 1, 0, 0, 0, 0}, -2208988800, "1900-01-01T00:00:00.000000"},
      {{1969, 12, 31, 23, 59, 59, 0}, -1, "1969-12-31T23:59:59.000000"},
      {{1, 1, 1, 0, 0, 0, 0}, -62135596800, "0001-01-01T00:00:00.000000"},
      {{9999, 12, 31, 23, 59, 59, 0}, 253402300799, "9999-12-31T23:59:59.000000"},
      {{2024, 3, 1, 12, 30, 5, 0}, 1709296205, "2024-03-01T12:30:05.000000"},
  };
  for (const CivilCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto time = DateTime::FromCivil(c.civil, DateTimeKind::Utc);
    // Stops here on an empty result, because the lines below dereference it.
    ASSERT_TRUE(time.has_value());
    EXPECT_EQ(time->Microseconds(), c.seconds * 1000000);
    EXPECT_EQ(time->ToCivil(), c.civil);
    EXPECT_EQ(FormatDateTime(*time), c.text);
    EXPECT_EQ(ParseDateTime(c.text, DateTimeKind::Utc), time);
  }
}

TEST(SaveDateTime, MicrosecondsBeforeTheEpochFloorToTheRightSecond) {
  // Division that truncates toward zero would give second 0 with a remainder of -1. Flooring gives
  // second -1 with 999999 microseconds, which is the text expected here.
  const DateTime t = DateTime::FromMicroseconds(-1, DateTimeKind::Local);
  EXPECT_EQ(FormatDateTime(t), "1969-12-31T23:59:59.999999");
  EXPECT_EQ(t.Kind(), DateTimeKind::Local);
}

TEST(SaveDateTime, InvalidFieldsAreRejected) {
  // Each row has one field out of range for its date, often by a single step: April has no 31st,
  // 1900 has no 29 February, and 1000000 microseconds is one past the last.
  const CivilTime bad[] = {
      {2017, 2, 29, 0, 0, 0, 0},      {1900, 2, 29, 0, 0, 0, 0}, {2017, 13, 1, 0, 0, 0, 0},
      {2017, 0, 1, 0, 0, 0, 0},       {2017, 1, 0, 0, 0, 0, 0},  {2017, 4, 31, 0, 0, 0, 0},
      {2017, 1, 1, 24, 0, 0, 0},      {2017, 1, 1, 0, 60, 0, 0}, {2017, 1, 1, 0, 0, 60, 0},
      {2017, 1, 1, 0, 0, 0, 1000000}, {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
  };
  for (const CivilTime& c : bad) {
    EXPECT_FALSE(DateTime::FromCivil(c, DateTimeKind::Utc).has_value())
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second
        << "." << c.microsecond;
  }
}

TEST(SaveDateTime, ParseIsStrictAboutShape) {
  // The row with the one-digit month has seven fraction digits, so it is 26 characters long like a
  // valid text and a length check cannot catch it. "+017" would pass a number parser that accepts
  // signs.
  const char* bad[] = {
      "",
      "2017-01-01",
      "2017-01-01T00:00:00",
      "2017-01-01T00:00:00.000000Z",
      "2017-01-01 00:00:00.000000",
      "2017-1-01T00:00:00.0000000",
      "2017-02-30T00:00:00.000000",
      "+017-01-01T00:00:00.000000",
      "2017-01-01T00:00:0a.000000",
  };
  for (const char* text : bad) {
    EXPECT_FALSE(ParseDateTime(text, DateTimeKind::Utc).has_value()) << text;
  }
}

TEST(SaveDateTime, RangeIsClampedAndArithmeticKeepsTheKind) {
  EXPECT_EQ(DateTime::FromMicroseconds(INT64_MIN, DateTimeKind::Utc).Microseconds(),
            DateTime::MinMicroseconds);
  const DateTime top = DateTime::FromMicroseconds(DateTime::MaxMicroseconds, DateTimeKind::Local);
  // The plain 64-bit sum would overflow, so the clamp has to act before or during the addition,
  // not on its result.
  EXPECT_EQ(top.AddMicroseconds(INT64_MAX).Microseconds(), DateTime::MaxMicroseconds);
  EXPECT_EQ(FormatDateTime(top), "9999-12-31T23:59:59.999999");

  const DateTime t = *DateTime::FromCivil({2017, 1, 1}, DateTimeKind::Local);
  const DateTime later = t.AddMicroseconds(3600LL * 1000000);
  EXPECT_EQ(later.Kind(), DateTimeKind::Local);
  EXPECT_EQ(FormatDateTime(later), "2017-01-01T01:00:00.000000");
}

TEST(SaveDateTime, EqualityNeedsTheSameKind) {
  const DateTime utc = *DateTime::FromCivil({2017, 1, 1}, DateTimeKind::Utc);
  EXPECT_NE(utc, utc.WithKind(DateTimeKind::Unspecified));
  // WithKind relabels the value without shifting its time, so going to Local and back gives an
  // equal value.
  EXPECT_EQ(utc, utc.WithKind(DateTimeKind::Local).WithKind(DateTimeKind::Utc));
}

TEST(SaveDateTime, KindNamesRoundTrip) {
  for (DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unspecified}) {
    EXPECT_EQ(ParseDateTimeKind(DateTimeKindName(kind)), kind);
  }
  EXPECT_FALSE(ParseDateTimeKind("UTC").has_value());
  EXPECT_FALSE(ParseDateTimeKind("").has_value());
}

}  // namespace
}  // namespace tw
