// Calendar arithmetic and the text form of DateTime.
#include "engine/save/date_time.h"

#include <algorithm>
#include <cstdio>

namespace tw {
namespace {

// Converts between a signed microsecond count from 1970, calendar fields and fixed-width text.
// Parsing fills a CivilTime and hands it to FromCivil, which checks the fields before
// DaysFromCivil counts days; formatting goes back through ToCivil and CivilFromDays. Those two day
// functions are inverses and must change together. The kind is carried along and never alters the
// arithmetic.
constexpr std::int64_t UsPerSecond = 1000000;
constexpr std::int64_t UsPerDay = 86400 * UsPerSecond;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Needs m from 1 to 12, as it indexes the table directly.
int DaysInMonth(int y, int m) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : Days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date. Counting in eras of 400 years (146097 days)
// starting in March keeps the leap day at the end of each counted year.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as the end of the previous year.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March as 0. The 153 / 5 formula gives the days before each
  // month: April is month 1, so (153 + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 on this count: era 4, year 369 and day 306 give 584388
  // + 135080, so that date returns 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the era's last day, 146096, this gives
  // 145999 / 365 = 399; without the final term it would give 400, a year too many.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula: day 31 gives 157 / 153 = 1, which is April, and the next line makes
  // it the 1st.
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Reads exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Written only on success, so a failed read leaves the caller's value alone.
  out = value;
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(const CivilTime& c, DateTimeKind kind) {
  // The month's range is tested before DaysInMonth is called, which relies on it.
  if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 ||
      c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 ||
      c.second < 0 || c.second > 59 || c.microsecond < 0 || c.microsecond > 999999) {
    return std::nullopt;
  }
  const std::int64_t seconds =
      DaysFromCivil(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
  return DateTime(seconds * UsPerSecond + c.microsecond, kind);
}

DateTime DateTime::FromMicroseconds(std::int64_t sinceEpoch, DateTimeKind kind) {
  return DateTime(std::clamp(sinceEpoch, MinMicroseconds, MaxMicroseconds), kind);
}

CivilTime DateTime::ToCivil() const {
  // Floor division so that readings before 1970 land on the right day.
  std::int64_t days = us_ / UsPerDay;
  std::int64_t rest = us_ % UsPerDay;
  // Division truncates toward zero, so a reading of -1 gives day 0 and rest -1; the correction
  // makes it day -1 with 86399999999 left, the last microsecond of 1969.
  if (rest < 0) {
    rest += UsPerDay;
    --days;
  }
  CivilTime c;
  CivilFromDays(days, c.year, c.month, c.day);
  const std::int64_t secs = rest / UsPerSecond;
  c.hour = static_cast<int>(secs / 3600);
  c.minute = static_cast<int>(secs / 60 % 60);
  c.second = static_cast<int>(secs % 60);
  c.microsecond = static_cast<int>(rest % UsPerSecond);
  return c;
}

DateTime DateTime::AddMicroseconds(std::int64_t us) const {
  // Both operands stay far inside int64 when clamped first, so the sum cannot overflow.
  const std::int64_t span = MaxMicroseconds - MinMicroseconds;
  // Limiting the step to the whole span loses nothing, since a longer move would end at the
  // range's limit anyway.
  return FromMicroseconds(us_ + std::clamp(us, -span, span), kind_);
}

DateTime DateTime::WithKind(DateTimeKind kind) const { return DateTime(us_, kind); }

std::size_t FormatDateTimeTo(const DateTime& time, char* out, std::size_t size) {
  const CivilTime c = time.ToCivil();
  const int n = std::snprintf(out, size, "%04d-%02d-%02dT%02d:%02d:%02d.%06d", c.year, c.month, c.day, c.hour,
                              c.minute, c.second, c.microsecond);
  // snprintf returns the length the full text would have, so a truncated result is cut to what
  // fits before the terminator. The zero test keeps size - 1 from wrapping.
  if (n < 0 || size == 0) return 0;
  return std::min(static_cast<std::size_t>(n), size - 1);
}

std::string FormatDateTime(const DateTime& time) {
  char buffer[40];
  return std::string(buffer, FormatDateTimeTo(time, buffer, sizeof buffer));
}

std::optional<DateTime> ParseDateTime(std::string_view text, DateTimeKind kind) {
  // YYYY-MM-DDTHH:MM:SS.ffffff
  if (text.size() != 26 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != '.') {
    return std::nullopt;
  }
  CivilTime c;
  if (!ReadDigits(text, 0, 4, c.year) || !ReadDigits(text, 5, 2, c.month) || !ReadDigits(text, 8, 2, c.day) ||
      !ReadDigits(text, 11, 2, c.hour) || !ReadDigits(text, 14, 2, c.minute) ||
      !ReadDigits(text, 17, 2, c.second) || !ReadDigits(text, 20, 6, c.microsecond)) {
    return std::nullopt;
  }
  // Digits alone do not make a date: 2023-02-30 gets this far and is refused by FromCivil.
  return DateTime::FromCivil(c, kind);
}

std::string_view DateTimeKindName(DateTimeKind kind) {
  switch (kind) {
    case DateTimeKind::Utc: return "utc";
    case DateTimeKind::Local: return "local";
    // Leaves the switch so that a value outside the enumerators also gets the final name.
    case DateTimeKind::Unspecified: break;
  }
  return "unspecified";
}

std::optional<DateTimeKind> ParseDateTimeKind(std::string_view name) {
  if (name == "utc") return DateTimeKind::Utc;
  if (name == "local") return DateTimeKind::Local;
  if (name == "unspecified") return DateTimeKind::Unspecified;
  return std::nullopt;
}

}  // namespace tw
