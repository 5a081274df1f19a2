// The browser build has no UDP: every look-up and socket fails at once, as they do offline, so the
// network time reports no time without waiting on the page's only thread.
#include "engine/platform/udp_socket.h"

namespace tw {

std::string Ipv4Address::ToString() const {
  return std::to_string((value >> 24) & 0xFF) + '.' + std::to_string((value >> 16) & 0xFF) + '.' +
         std::to_string((value >> 8) & 0xFF) + '.' + std::to_string(value & 0xFF);
}

std::optional<Ipv4Address> ResolveIpv4(std::string_view, int) { return std::nullopt; }

UdpSocket::~UdpSocket() = default;
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : fd_(other.fd_), receiveTimeoutMs_(other.receiveTimeoutMs_) {}
UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  fd_ = other.fd_;
  receiveTimeoutMs_ = other.receiveTimeoutMs_;
  return *this;
}
std::optional<UdpSocket> UdpSocket::Open(int) { return std::nullopt; }
bool UdpSocket::Bind(Ipv4Endpoint) { return false; }
std::optional<Ipv4Endpoint> UdpSocket::LocalEndpoint() const { return std::nullopt; }
bool UdpSocket::Connect(Ipv4Endpoint) { return false; }
bool UdpSocket::Send(std::span<const std::byte>) { return false; }
bool UdpSocket::SendTo(std::span<const std::byte>, Ipv4Endpoint) { return false; }
std::optional<UdpReceived> UdpSocket::Receive(std::span<std::byte>) { return std::nullopt; }
void UdpSocket::Close() { fd_ = -1; }

}  // namespace tw
