// Name resolution and IPv4 UDP sockets with a bounded wait for answers (plain POSIX).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

/// An IPv4 address in host byte order (127.0.0.1 is 0x7F000001).
struct Ipv4Address {
  uint32_t value = 0;

  static constexpr Ipv4Address Loopback() { return {0x7F000001u}; }
  /// Dotted-quad text ("127.0.0.1").
  std::string ToString() const;
  constexpr bool operator==(const Ipv4Address&) const = default;
};

/// An IPv4 address with a UDP port.
struct Ipv4Endpoint {
  Ipv4Address address;
  uint16_t port = 0;
  constexpr bool operator==(const Ipv4Endpoint&) const = default;
};

/// The first IPv4 address that `host` resolves to, or no value when it does not resolve within
/// `timeoutMs` milliseconds. Dotted quads are parsed directly; names under the reserved "invalid"
/// top-level domain fail at once. A slow look-up is abandoned (it finishes on a helper thread), so
/// the caller never waits longer than the time-out.
std::optional<Ipv4Address> ResolveIpv4(std::string_view host, int timeoutMs);

/// What one `UdpSocket::Receive` got.
struct UdpReceived {
  std::size_t size = 0;  ///< bytes stored in the buffer (a longer datagram is cut to the buffer)
  Ipv4Endpoint from;     ///< the sender
};

/// An IPv4 UDP socket. Move-only; the descriptor is closed by `Close` or the destructor.
/// Every call reports failure by its result and never throws.
class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket();
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  /// Opens a socket whose `Receive` waits at most `receiveTimeoutMs` milliseconds (0 = only
  /// what has already arrived). No value when the system refuses a socket.
  static std::optional<UdpSocket> Open(int receiveTimeoutMs);

  bool IsOpen() const { return fd_ >= 0; }
  int ReceiveTimeoutMs() const { return receiveTimeoutMs_; }

  /// Binds to a local endpoint; port 0 picks a free ephemeral port.
  bool Bind(Ipv4Endpoint local);
  /// The address and port the socket is bound to (after `Bind`, `Connect` or a send).
  std::optional<Ipv4Endpoint> LocalEndpoint() const;
  /// Fixes the peer: `Send` goes there and the system drops datagrams from anyone else.
  bool Connect(Ipv4Endpoint remote);

  /// Sends one datagram to the connected peer; true when all bytes were handed to the system.
  bool Send(std::span<const std::byte> data);
  /// Sends one datagram to `to`; true when all bytes were handed to the system.
  bool SendTo(std::span<const std::byte> data, Ipv4Endpoint to);
  /// Waits up to the receive time-out for one datagram and stores it in `buffer`. No value on
  /// time-out or error. Interrupted waits resume without extending the time-out.
  std::optional<UdpReceived> Receive(std::span<std::byte> buffer);

  void Close();

 private:
  explicit UdpSocket(int fd, int receiveTimeoutMs) : fd_(fd), receiveTimeoutMs_(receiveTimeoutMs) {}

  int fd_ = -1;
  int receiveTimeoutMs_ = 0;
};

}  // namespace tw
