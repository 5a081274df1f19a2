// POSIX name look-up (on a helper thread, so a slow resolver cannot outlast the time-out) and UDP.
#include "engine/platform/udp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace tw {
namespace {

// The endpoint keeps address and port in host byte order, while the socket calls expect network
// order, so both are swapped here and swapped back in FromSockaddr. `sa{}` also zeroes the padding
// bytes.
sockaddr_in ToSockaddr(Ipv4Endpoint e) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(e.port);
  sa.sin_addr.s_addr = htonl(e.address.value);
  return sa;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& sa) { return {{ntohl(sa.sin_addr.s_addr)}, ntohs(sa.sin_port)}; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names under "invalid" never resolve (RFC 6761); answering at once spares the resolver a query.
bool IsReservedInvalidName(std::string_view host) {
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  constexpr std::string_view tld = "invalid";
  if (host.size() < tld.size()) return false;
  std::string_view tail = host.substr(host.size() - tld.size());
  for (std::size_t i = 0; i < tld.size(); ++i) {
    if (AsciiLower(tail[i]) != tld[i]) return false;
  }
  // The size test comes first so that the bare name "invalid" never indexes before the start of
  // the string.
  return host.size() == tld.size() || host[host.size() - tld.size() - 1] == '.';
}

// Blocks for as long as the system resolver takes, so ResolveIpv4 runs it on a helper thread only.
std::optional<Ipv4Address> BlockingLookup(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || list == nullptr) return std::nullopt;
  std::optional<Ipv4Address> first;
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    // The length is checked before a whole sockaddr_in is copied out; memcpy avoids reading the
    // generic sockaddr through a pointer of another type.
    if (a->ai_family == AF_INET && a->ai_addr != nullptr && a->ai_addrlen >= sizeof(sockaddr_in)) {
      sockaddr_in sa{};
      std::memcpy(&sa, a->ai_addr, sizeof sa);
      first = Ipv4Address{ntohl(sa.sin_addr.s_addr)};
      break;
    }
  }
  freeaddrinfo(list);
  return first;
}

// Shared between the caller and the look-up thread; whoever leaves last frees it.
struct Lookup {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::optional<Ipv4Address> result;
  std::string host;
};

}  // namespace

std::string Ipv4Address::ToString() const {
  return std::to_string((value >> 24) & 0xFF) + '.' + std::to_string((value >> 16) & 0xFF) + '.' +
         std::to_string((value >> 8) & 0xFF) + '.' + std::to_string(value & 0xFF);
}

std::optional<Ipv4Address> ResolveIpv4(std::string_view host, int timeoutMs) {
  // An embedded NUL would end the C string early, so "a\0b" would be looked up as "a"; such names
  // are refused instead.
  if (host.empty() || host.find('\0') != std::string_view::npos) return std::nullopt;
  if (IsReservedInvalidName(host)) return std::nullopt;
  std::string name(host);
  in_addr numeric{};
  // A dotted quad is answered here without a thread, so it succeeds even with a time-out of 0.
  if (inet_pton(AF_INET, name.c_str(), &numeric) == 1) return Ipv4Address{ntohl(numeric.s_addr)};

  auto lookup = std::make_shared<Lookup>();
  lookup->host = std::move(name);
  try {
    // The lambda holds its own shared_ptr, so the mutex, the condition variable and the host
    // outlive a caller that has given up waiting.
    std::thread([lookup] {
      // The look-up runs before the lock is taken. Holding the mutex during it would keep the
      // caller from reacquiring it when the wait times out.
      std::optional<Ipv4Address> r = BlockingLookup(lookup->host);
      std::lock_guard lock(lookup->mutex);
      lookup->result = r;
      lookup->finished = true;
      lookup->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return std::nullopt;  // no thread to bound the wait with: report a failed look-up
  }
  std::unique_lock lock(lookup->mutex);
  // The predicate covers a look-up that finished before the wait began as well as spurious
  // wake-ups. A time-out of 0 or less just checks the present state.
  lookup->done.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0),
                        [&] { return lookup->finished; });
  // Still under the lock, so the thread cannot be writing `result` while it is copied.
  return lookup->finished ? lookup->result : std::nullopt;
}

UdpSocket::~UdpSocket() { Close(); }

UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : fd_(other.fd_), receiveTimeoutMs_(other.receiveTimeoutMs_) {
  // Ownership moves with the descriptor; without this reset both destructors would close the same
  // one.
  other.fd_ = -1;
}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  // Without this test a self-move would close the descriptor and then copy back the -1 that Close
  // leaves.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    receiveTimeoutMs_ = other.receiveTimeoutMs_;
    other.fd_ = -1;
  }
  return *this;
}

std::optional<UdpSocket> UdpSocket::Open(int receiveTimeoutMs) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd < 0) return std::nullopt;
  return UdpSocket(fd, receiveTimeoutMs > 0 ? receiveTimeoutMs : 0);
}

bool UdpSocket::Bind(Ipv4Endpoint local) {
  if (fd_ < 0) return false;
  sockaddr_in sa = ToSockaddr(local);
  return ::bind(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
}

std::optional<Ipv4Endpoint> UdpSocket::LocalEndpoint() const {
  if (fd_ < 0) return std::nullopt;
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET) {
    return std::nullopt;
  }
  return FromSockaddr(sa);
}

bool UdpSocket::Connect(Ipv4Endpoint remote) {
  if (fd_ < 0) return false;
  sockaddr_in sa = ToSockaddr(remote);
  return ::connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0;
}

bool UdpSocket::Send(std::span<const std::byte> data) {
  if (fd_ < 0) return false;
  ssize_t n;
  do {
    n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  // A count of 0 is success for an empty span, since UDP can carry an empty datagram.
  return n >= 0 && static_cast<std::size_t>(n) == data.size();
}

bool UdpSocket::SendTo(std::span<const std::byte> data, Ipv4Endpoint to) {
  if (fd_ < 0) return false;
  sockaddr_in sa = ToSockaddr(to);
  ssize_t n;
  do {
    n = ::sendto(fd_, data.data(), data.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa),
                 sizeof sa);
  } while (n < 0 && errno == EINTR);
  return n >= 0 && static_cast<std::size_t>(n) == data.size();
}

std::optional<UdpReceived> UdpSocket::Receive(std::span<std::byte> buffer) {
  if (fd_ < 0) return std::nullopt;
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once on the steady clock, so neither interruptions nor dropped datagrams
  // extend the wait, and changes to the wall clock do not affect it.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(receiveTimeoutMs_);
  for (;;) {
    // Rounded up because poll takes whole milliseconds: with 0.4 ms left it waits 1 ms, where
    // rounding down would give 0 and end the wait early.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (ready == 0) return std::nullopt;
    sockaddr_in from{};
    socklen_t len = sizeof from;
    // MSG_DONTWAIT matters because poll's readiness is no promise; a blocking read could hang past
    // the deadline if the datagram has gone.
    ssize_t n =
        ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
    // Zero bytes is an empty datagram, not an end of stream, so it is returned like any other.
    if (n >= 0) return UdpReceived{static_cast<std::size_t>(n), FromSockaddr(from)};
    // EAGAIN: the datagram was dropped between poll and recv (for instance a bad checksum).
    // Other errors (an ICMP "port unreachable" reported on a connected socket) end the wait.
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return std::nullopt;
    if (Clock::now() >= deadline) return std::nullopt;
  }
}

void UdpSocket::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    // Marks the socket closed, so a later Close or the destructor does not close a descriptor
    // number the system may have reused.
    fd_ = -1;
  }
}

}  // namespace tw
