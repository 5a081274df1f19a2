// The SNTP exchange, the check of the answer, and the network clock derived from it.
#include "game/services/network_time_manager.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/content/content.h"
#include "engine/core/monotonic_clock.h"
#include "engine/platform/analytics.h"
#include "engine/platform/udp_socket.h"

namespace tidewell {
namespace {

// 1900-01-01 (the NTP epoch) to 1970-01-01, in seconds.
constexpr int64_t NtpToUnixSeconds = 2208988800;

// Asks a time server once and turns the answer into a clock that runs on with the monotonic time.
// FetchNetworkTime picks the server and starts a detached thread on QueryTimeServer; OnUpdate
// passes the result to TakeResult once the thread has set `done`. From then on GetCurrentTimeUtc
// adds the time elapsed since, and the gift checks build on that. The thread touches only the
// PendingFetch it shares, not the service, so the service may be gone before the query ends.
uint32_t ReadBigEndian32(std::span<const std::byte> bytes, std::size_t at) {
  return (std::to_integer<uint32_t>(bytes[at]) << 24) | (std::to_integer<uint32_t>(bytes[at + 1]) << 16) |
         (std::to_integer<uint32_t>(bytes[at + 2]) << 8) | std::to_integer<uint32_t>(bytes[at + 3]);
}

std::optional<TimeServer>& ServerOverride() {
  static std::optional<TimeServer> server;
  return server;
}

std::filesystem::path SettingsFile() { return tw::Content::FileOf("settings"); }

}  // namespace

SntpPacket MakeSntpRequest() {
  SntpPacket request{};
  request[0] = std::byte{0x1B};
  return request;
}

tw::DateTime NtpTimestampToDateTime(uint32_t seconds, uint32_t fraction) {
  // The milliseconds become signed before the subtraction, so a time before 1970 comes out
  // negative instead of wrapping. Example: 2208988801 seconds with fraction 2^31 give
  // 2208988801500 ms, less 2208988800000 leaves 1500 ms, that is 1500000 microseconds after 1970.
  const auto ms = static_cast<int64_t>(NtpTimestampToMilliseconds(seconds, fraction));
  return tw::DateTime::FromMicroseconds((ms - NtpToUnixSeconds * 1000) * 1000, tw::DateTimeKind::Utc);
}

std::optional<tw::DateTime> ReadSntpAnswer(std::span<const std::byte> answer) {
  // Must come before the indexing below, which reads up to byte 47.
  if (answer.size() < SntpPacketSize) return std::nullopt;
  const auto first = std::to_integer<unsigned>(answer[0]);
  // Byte 0 packs leap (top 2 bits), version (3 bits) and mode (low 3 bits). Example: 0x24 gives
  // leap 0 and mode 4 and passes, while the request's own 0x1B gives mode 3 and is refused.
  const unsigned leap = first >> 6;
  const unsigned mode = first & 0x7u;
  const auto stratum = std::to_integer<unsigned>(answer[1]);
  if (mode != 4 || leap == 3 || stratum < 1 || stratum > 15) return std::nullopt;
  const uint32_t seconds = ReadBigEndian32(answer, 40);
  const uint32_t fraction = ReadBigEndian32(answer, 44);
  if (seconds == 0 && fraction == 0) return std::nullopt;
  return NtpTimestampToDateTime(seconds, fraction);
}

std::optional<tw::DateTime> QueryTimeServer(const TimeServer& server) {
  const std::optional<tw::Ipv4Address> address = tw::ResolveIpv4(server.host, server.timeoutMs);
  if (!address) return std::nullopt;
  std::optional<tw::UdpSocket> socket = tw::UdpSocket::Open(server.timeoutMs);
  if (!socket) return std::nullopt;
  const tw::Ipv4Endpoint peer{*address, server.port};
  SntpPacket buffer = MakeSntpRequest();
  if (!socket->Connect(peer) || !socket->Send(buffer)) return std::nullopt;
  // The same buffer takes the answer, so the request's bytes are cleared first.
  buffer.fill(std::byte{0});
  const std::optional<tw::UdpReceived> received = socket->Receive(buffer);
  socket->Close();
  if (!received || received->from != peer) return std::nullopt;
  // Only the bytes that arrived are passed on, so a short datagram fails the size check instead of
  // being read as if padded with zeros.
  return ReadSntpAnswer(std::span<const std::byte>(buffer).first(received->size));
}

std::optional<std::string> ReadTimeServerHost(const std::filesystem::path& settingsFile) {
  std::ifstream in(settingsFile, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  const std::string whole = text.str();
  const nlohmann::json settings =
      nlohmann::json::parse(std::string_view(whole), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed text parses to a discarded value, which is not an object and so
  // ends here too.
  if (!settings.is_object()) return std::nullopt;
  const auto host = settings.find("timeServerHost");
  if (host == settings.end() || !host->is_string() || host->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  return host->get<std::string>();
}

void NetworkTimeManager::OverrideTimeServer(std::optional<TimeServer> server) {
  ServerOverride() = std::move(server);
}

void NetworkTimeManager::OnStart() {
  if (IsDuplicate()) return;
  TimePerGift = GiftIntervalMicroseconds;
  FetchNetworkTime();
}

// The mailbox between the query's thread and the service. Both hold it through a shared_ptr, so it
// lives until the later of the two lets go.
struct NetworkTimeManager::PendingFetch {
  std::atomic<bool> done{false};
  std::optional<tw::DateTime> time;  // written by the query's thread before `done`
};

void NetworkTimeManager::FetchNetworkTime() {
  NetworkTimeFetched = false;
  std::optional<TimeServer> server = ServerOverride();
  if (!server) {
    // Without a usable host in the settings there is nothing to ask: a failed fetch.
    if (std::optional<std::string> host = ReadTimeServerHost(SettingsFile())) {
      server = TimeServer{*host, TimeServerPort, ReceiveTimeoutMs};
    }
  }
  if (!server) {
    TakeResult(std::nullopt);
    return;
  }
  auto pending = std::make_shared<PendingFetch>();
  try {
    std::thread([pending, server = *server] {
      pending->time = QueryTimeServer(server);
      // The release store pairs with the acquire load in OnUpdate: whoever sees `done` set also
      // sees the finished `time`.
      pending->done.store(true, std::memory_order_release);
    }).detach();
  } catch (const std::system_error&) {
    TakeResult(std::nullopt);  // no thread to ask on: a failed fetch rather than a frozen frame
    return;
  }
  // Set only after the thread has started, so a failed start does not leave the service waiting
  // for an answer.
  pending_ = std::move(pending);
}

void NetworkTimeManager::OnUpdate() {
  if (!pending_ || !pending_->done.load(std::memory_order_acquire)) return;
  const std::optional<tw::DateTime> time = pending_->time;
  // Dropping the mailbox turns WantsUpdate false, so each answer is taken over once.
  pending_.reset();
  TakeResult(time);
}

void NetworkTimeManager::TakeResult(const std::optional<tw::DateTime>& time) {
  if (time) {
    NetworkTimeFetched = true;
    NetworkTimeUTC = *time;
    FetchTime = tw::MonotonicSeconds();
  }
  tw::CurrentAnalytics().CustomEvent("time-fetched", {{"succes", time.has_value()}});
}

std::optional<tw::DateTime> NetworkTimeManager::GetCurrentTimeUtc() const {
  if (!NetworkTimeFetched) return std::nullopt;
  // Example: 2.5 seconds since FetchTime add 2500000 microseconds to the server's time.
  const double elapsed = tw::MonotonicSeconds() - FetchTime;
  return NetworkTimeUTC.AddMicroseconds(std::llround(elapsed * 1e6));
}

bool NetworkTimeManager::IsGiftReady(const tw::DateTime& lastgiftTime) const {
  const std::optional<int64_t> left = TimeToNextGift(lastgiftTime);
  return left && *left <= 0;
}

std::optional<int64_t> NetworkTimeManager::TimeToNextGift(const tw::DateTime& lastGiftTime) const {
  const std::optional<tw::DateTime> now = GetCurrentTimeUtc();
  if (!now) return std::nullopt;
  // Example: with a one-hour interval, a gift taken at 10:00 and a clock at 10:45 leave 900000000
  // microseconds; at 11:00 the result is 0 and IsGiftReady turns true.
  return lastGiftTime.Microseconds() + TimePerGift - now->Microseconds();
}

}  // namespace tidewell
