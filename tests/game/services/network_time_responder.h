// A stand-in time server on a loopback port for the network clock tests.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <utility>

#include "engine/platform/udp_socket.h"
#include "game/services/network_time_manager.h"

namespace tidewell::sntp_test {

/// A server answer: leap indicator 0, version 3, mode 4, stratum 2, the given transmit time.
inline SntpPacket MakeSntpAnswer(uint32_t seconds, uint32_t fraction, unsigned leap = 0, unsigned mode = 4,
                                 unsigned stratum = 2) {
  SntpPacket p{};
  p[0] = std::byte(static_cast<uint8_t>((leap << 6) | (3u << 3) | mode));
  p[1] = std::byte(static_cast<uint8_t>(stratum));
  for (int i = 0; i < 4; ++i) {
    p[40 + i] = std::byte(static_cast<uint8_t>(seconds >> (24 - 8 * i)));
    p[44 + i] = std::byte(static_cast<uint8_t>(fraction >> (24 - 8 * i)));
  }
  return p;
}

/// Listens on 127.0.0.1 at an ephemeral port on its own thread and answers each request with
/// `reply` cut or zero-padded to `replySize` bytes (at most 68; no reply when `silent`). The
/// thread stops by itself after `lifetime`, or when the responder is destroyed, whichever is first.
class SntpResponder {
 public:
  struct Options {
    SntpPacket reply{};
    std::size_t replySize = SntpPacketSize;
    bool silent = false;
    /// Answer from this loopback address instead of the one asked (a stray sender).
    std::optional<tw::Ipv4Address> replyFrom;
    std::chrono::milliseconds lifetime{8000};
  };

  explicit SntpResponder(Options options) : options_(options) {
    std::optional<tw::UdpSocket> s = tw::UdpSocket::Open(PollMs);
    if (s && s->Bind({tw::Ipv4Address::Loopback(), 0})) {
      socket_ = std::move(*s);
      if (auto local = socket_.LocalEndpoint()) endpoint_ = *local;
    }
    if (options_.replyFrom) {
      std::optional<tw::UdpSocket> r = tw::UdpSocket::Open(0);
      if (r && r->Bind({*options_.replyFrom, 0})) stray_ = std::move(*r);
    }
    thread_ = std::thread([this] { Serve(); });
  }
  ~SntpResponder() {
    stop_ = true;
    thread_.join();
  }
  SntpResponder(const SntpResponder&) = delete;
  SntpResponder& operator=(const SntpResponder&) = delete;

  /// The port to ask (0 if the socket could not be bound).
  uint16_t Port() const { return endpoint_.port; }
  TimeServer Server(int timeoutMs = 3000) const { return {"127.0.0.1", Port(), timeoutMs}; }
  int Requests() const { return requests_; }
  /// The last request's bytes and size.
  std::pair<SntpPacket, std::size_t> LastRequest() const {
    std::lock_guard lock(mutex_);
    return {lastRequest_, lastRequestSize_};
  }

 private:
  static constexpr int PollMs = 50;

  void Serve() {
    const auto end = std::chrono::steady_clock::now() + options_.lifetime;
    std::array<std::byte, 128> buffer{};
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      std::optional<tw::UdpReceived> got = socket_.Receive(buffer);
      if (!got) continue;
      {
        std::lock_guard lock(mutex_);
        lastRequestSize_ = got->size;
        for (std::size_t i = 0; i < lastRequest_.size(); ++i) lastRequest_[i] = buffer[i];
      }
      ++requests_;
      if (options_.silent) continue;
      std::array<std::byte, 68> padded{};
      for (std::size_t i = 0; i < options_.reply.size(); ++i) padded[i] = options_.reply[i];
      std::span<const std::byte> answer(padded.data(), std::min(options_.replySize, padded.size()));
      if (options_.replyFrom) {
        stray_.SendTo(answer, got->from);
      } else {
        socket_.SendTo(answer, got->from);
      }
    }
  }

  Options options_;
  tw::UdpSocket socket_;
  tw::UdpSocket stray_;
  tw::Ipv4Endpoint endpoint_;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  SntpPacket lastRequest_{};
  std::size_t lastRequestSize_ = 0;
  std::thread thread_;
};

}  // namespace tidewell::sntp_test
