// A clock the player cannot move: one SNTP query per start, then the monotonic time since.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/service.h"
#include "engine/save/date_time.h"

namespace tidewell {

/// Bytes of an SNTP request and of the part of an answer that is read.
inline constexpr std::size_t SntpPacketSize = 48;
using SntpPacket = std::array<std::byte, SntpPacketSize>;

/// The client request: all zero but byte 0 = 0x1B (leap indicator 0, version 3, mode 3).
SntpPacket MakeSntpRequest();

/// Milliseconds since 1900-01-01T00:00:00 UTC for an NTP timestamp of whole `seconds` and a
/// `fraction` in units of 2^-32 s (truncated: the largest fraction adds 999 ms).
constexpr uint64_t NtpTimestampToMilliseconds(uint32_t seconds, uint32_t fraction) {
  return uint64_t{seconds} * 1000u + (uint64_t{fraction} * 1000u) / (uint64_t{1} << 32);
}

/// The UTC date-time of an NTP timestamp; 0 seconds and 0 fraction give 1900-01-01T00:00:00.
tw::DateTime NtpTimestampToDateTime(uint32_t seconds, uint32_t fraction);

/// The server's transmit time when `answer` is a usable server reply: at least 48 bytes, mode 4
/// (server), leap indicator not 3 (clock not synchronised), stratum 1 to 15 (0 is a refusal) and
/// a non-zero transmit timestamp. No value otherwise.
std::optional<tw::DateTime> ReadSntpAnswer(std::span<const std::byte> answer);

/// Where and how long to ask.
struct TimeServer {
  std::string host;
  uint16_t port = 123;
  int timeoutMs = 3000;  ///< bounds the name look-up and, again, the wait for the answer
};

/// One blocking query: resolve, send the request, wait for one answer from the address asked.
/// No value on any failure; nothing is retried.
std::optional<tw::DateTime> QueryTimeServer(const TimeServer& server);

/// The "timeServerHost" of a settings file; no value when the file is missing or malformed or
/// the key is not a non-empty string.
std::optional<std::string> ReadTimeServerHost(const std::filesystem::path& settingsFile);

/// The network clock service (single instance, survives scene loads). On its first frame it asks
/// the time server once, on a helper thread: no frame waits for the network. The answer (or the
/// failure) is taken over by the first update after it came, which also reports "time-fetched".
class NetworkTimeManager final : public tw::Service<NetworkTimeManager> {
 public:
  static constexpr uint16_t TimeServerPort = 123;
  static constexpr int ReceiveTimeoutMs = 3000;
  /// The interval between gifts: 1 hour, in microseconds.
  static constexpr int64_t GiftIntervalMicroseconds = int64_t{3600} * 1000000;

  /// Replaces the server from the settings for instances that start afterwards (tests, headless
  /// runs that must stay off the network); no value restores the settings.
  static void OverrideTimeServer(std::optional<TimeServer> server);

  /// The server time plus the monotonic time since the answer came (which counts stalled frames
  /// and suspension, unlike the clamped frame clocks); none when no time was fetched.
  std::optional<tw::DateTime> GetCurrentTimeUtc() const;
  bool IsTimeFetched() const { return NetworkTimeFetched; }
  /// Whether the current time is at or after `lastgiftTime` plus `TimePerGift`; false without a
  /// fetched time. Readings are compared regardless of their kind.
  bool IsGiftReady(const tw::DateTime& lastgiftTime) const;
  /// Microseconds from now until `lastGiftTime` plus `TimePerGift` (negative once due); none
  /// without a fetched time.
  std::optional<int64_t> TimeToNextGift(const tw::DateTime& lastGiftTime) const;

  /// Whether the query is still out.
  bool IsFetching() const { return pending_ != nullptr; }

  void OnStart() override;
  /// Takes the answer over once it has come.
  void OnUpdate() override;
  bool WantsUpdate() const override { return pending_ != nullptr; }
  bool WantsChange() const override { return true; }
  bool WantsLateUpdate() const override { return false; }

 private:
  struct PendingFetch;

  void FetchNetworkTime();
  void TakeResult(const std::optional<tw::DateTime>& time);

  bool NetworkTimeFetched = false;
  tw::DateTime NetworkTimeUTC;
  double FetchTime = 0;     // monotonic seconds when the answer was taken over
  int64_t TimePerGift = 0;  // microseconds; set on the first frame
  // Shared with the query's thread, which may outlive the service (it ends within the time-outs).
  std::shared_ptr<PendingFetch> pending_;
};

}  // namespace tidewell
