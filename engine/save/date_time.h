// A calendar date-time with a kind (UTC, local or unspecified), as the save store keeps it.
//
// The value is a wall-clock reading at microsecond resolution; the kind only says which clock the
// reading belongs to. Nothing here converts between UTC and local time: a local reading stays the
// reading it was, which is what a save file must give back.
//
// In a save file a date-time is stored as an object with two strings:
//   {"time": "2017-01-01T00:00:00.000000", "kind": "unspecified"}
// "time" is the reading in the proleptic Gregorian calendar (no zone suffix), "kind" one of
// "utc", "local", "unspecified". Text rather than a number keeps the file readable and lossless.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

/// Which clock a date-time reading belongs to.
enum class DateTimeKind : std::uint8_t {
  Unspecified = 0,  ///< neither UTC nor local: a bare calendar reading
  Utc = 1,
  Local = 2,
};

/// The broken-down fields of a date-time reading.
struct CivilTime {
  int year = 1970;      ///< 1 to 9999
  int month = 1;        ///< 1 to 12
  int day = 1;          ///< 1 to the month's length
  int hour = 0;         ///< 0 to 23
  int minute = 0;       ///< 0 to 59
  int second = 0;       ///< 0 to 59
  int microsecond = 0;  ///< 0 to 999999
  bool operator==(const CivilTime&) const = default;
};

/// A wall-clock reading from 0001-01-01 to 9999-12-31T23:59:59.999999 with its kind.
class DateTime {
 public:
  /// 1970-01-01T00:00:00, unspecified.
  constexpr DateTime() = default;

  /// The reading given by `civil`; none when a field is out of its range (30 February, hour 24).
  static std::optional<DateTime> FromCivil(const CivilTime& civil, DateTimeKind kind);
  /// Microseconds since 1970-01-01T00:00:00 on the kind's clock, clamped to the supported range.
  static DateTime FromMicroseconds(std::int64_t sinceEpoch, DateTimeKind kind);

  /// Microseconds since 1970-01-01T00:00:00 on the kind's clock (negative before it).
  std::int64_t Microseconds() const { return us_; }
  DateTimeKind Kind() const { return kind_; }
  CivilTime ToCivil() const;

  /// This reading moved by `us` microseconds, clamped to the supported range; the kind is kept.
  DateTime AddMicroseconds(std::int64_t us) const;
  /// Same reading, another kind (no conversion of the reading).
  DateTime WithKind(DateTimeKind kind) const;

  /// Equal when reading and kind are equal; ordered by reading, then kind.
  auto operator<=>(const DateTime&) const = default;

  /// 0001-01-01T00:00:00.000000 in microseconds since 1970.
  static constexpr std::int64_t MinMicroseconds = -62135596800LL * 1000000LL;
  /// 9999-12-31T23:59:59.999999 in microseconds since 1970.
  static constexpr std::int64_t MaxMicroseconds = 253402300799LL * 1000000LL + 999999LL;

 private:
  constexpr DateTime(std::int64_t us, DateTimeKind kind) : us_(us), kind_(kind) {}

  std::int64_t us_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

/// "YYYY-MM-DDTHH:MM:SS.ffffff", the reading without its kind.
std::string FormatDateTime(const DateTime& time);
/// The same text into `out` (room for 40 characters is enough), without allocating; its length.
std::size_t FormatDateTimeTo(const DateTime& time, char* out, std::size_t size);
/// The inverse of FormatDateTime, strict: exactly that shape and valid fields, else none.
std::optional<DateTime> ParseDateTime(std::string_view text, DateTimeKind kind);

/// "utc", "local" or "unspecified".
std::string_view DateTimeKindName(DateTimeKind kind);
/// The inverse of DateTimeKindName; none for any other text.
std::optional<DateTimeKind> ParseDateTimeKind(std::string_view name);

}  // namespace tw
