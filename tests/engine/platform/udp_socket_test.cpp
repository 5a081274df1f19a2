// Name look-up and UDP sockets, on loopback only.
#include "engine/platform/udp_socket.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>

namespace tw {
namespace {

using Clock = std::chrono::steady_clock;

// Tries name look-up and UDP sockets through real system calls, with sockets that talk over
// loopback. Most socket tests bind one socket to a port the system picks, read that port from
// LocalEndpoint, connect a client to it and check what Receive returns or how long it took.
// Failing calls are expected to give false or an empty optional, and waits are timed with the
// steady clock, which clock changes do not move.
long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::span<const std::byte> Bytes(const char* text) {
  // Leaves out the closing zero, so "ping" is 4 bytes. The span only borrows the text.
  return {reinterpret_cast<const std::byte*>(text), std::strlen(text)};
}

// A socket bound to an ephemeral loopback port.
UdpSocket BoundLoopback(int timeoutMs, Ipv4Address address = Ipv4Address::Loopback()) {
  std::optional<UdpSocket> s = UdpSocket::Open(timeoutMs);
  // EXPECT rather than ASSERT, since ASSERT returns without a value and works only in void
  // functions.
  EXPECT_TRUE(s.has_value());
  // Port 0 lets the system pick a free port, so tests do not collide over a fixed one.
  EXPECT_TRUE(s->Bind({address, 0}));
  return std::move(*s);
}

TEST(ResolveIpv4, NumericAndLocalNames) {
  struct Case {
    const char* host;
    std::optional<uint32_t> expected;
  };
  const Case cases[] = {
      {"127.0.0.1", 0x7F000001u}, {"127.1.2.3", 0x7F010203u},          {"localhost", 0x7F000001u},
      {"", std::nullopt},         {"time.invalid", std::nullopt},      {"Time.Server.INVALID.", std::nullopt},
      {"invalid", std::nullopt},  {"999.0.0.1.invalid", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Ipv4Address> got = ResolveIpv4(c.host, 3000);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.host;
    if (got) {
      EXPECT_EQ(got->value, *c.expected) << c.host;
    }
  }
}

TEST(ResolveIpv4, NameThatDoesNotResolveFailsWithinTheTimeOut) {
  const auto start = Clock::now();
  EXPECT_FALSE(ResolveIpv4("no-such-host.invalid", 300).has_value());
  // The limit is 300 ms; the rest is slack for a busy machine.
  EXPECT_LT(MillisecondsSince(start), 1000);
}

TEST(Ipv4Address, DottedQuad) {
  EXPECT_EQ(Ipv4Address::Loopback().ToString(), "127.0.0.1");
  // FF, 00, 80 and 0A are 255, 0, 128 and 10.
  EXPECT_EQ((Ipv4Address{0xFF00800Au}).ToString(), "255.0.128.10");
}

TEST(UdpSocket, ConnectedRoundTripReportsTheSender) {
  UdpSocket server = BoundLoopback(2000);
  const Ipv4Endpoint serverAt = *server.LocalEndpoint();
  EXPECT_EQ(serverAt.address, Ipv4Address::Loopback());
  EXPECT_NE(serverAt.port, 0);

  std::optional<UdpSocket> client = UdpSocket::Open(2000);
  ASSERT_TRUE(client && client->Connect(serverAt));
  ASSERT_TRUE(client->Send(Bytes("ping")));

  std::array<std::byte, 16> buffer{};
  std::optional<UdpReceived> got = server.Receive(buffer);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->size, 4u);
  // The client was never bound by hand; connecting gave it the local address and port the server
  // sees.
  EXPECT_EQ(got->from, *client->LocalEndpoint());

  // The server is not connected to anyone, so it answers the address the datagram came from.
  ASSERT_TRUE(server.SendTo(Bytes("pong!"), got->from));
  got = client->Receive(buffer);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->size, 5u);
  EXPECT_EQ(got->from, serverAt);
  EXPECT_EQ(std::memcmp(buffer.data(), "pong!", 5), 0);
}

TEST(UdpSocket, LongDatagramIsCutToTheBuffer) {
  UdpSocket server = BoundLoopback(2000);
  std::optional<UdpSocket> client = UdpSocket::Open(2000);
  ASSERT_TRUE(client && client->Connect(*server.LocalEndpoint()));
  ASSERT_TRUE(client->Send(Bytes("0123456789")));
  std::array<std::byte, 4> small{};
  std::optional<UdpReceived> got = server.Receive(small);
  ASSERT_TRUE(got);
  // The size is what was copied, not the 10 bytes sent; the rest of the datagram is lost.
  EXPECT_EQ(got->size, 4u);
  EXPECT_EQ(std::memcmp(small.data(), "0123", 4), 0);
}

TEST(UdpSocket, ReceiveGivesUpAfterTheTimeOut) {
  // Stays open but never answers. With the port closed, the system could report a refusal and end
  // the wait early.
  UdpSocket silent = BoundLoopback(2000);
  std::optional<UdpSocket> client = UdpSocket::Open(250);
  ASSERT_TRUE(client && client->Connect(*silent.LocalEndpoint()));
  ASSERT_TRUE(client->Send(Bytes("anyone?")));
  std::array<std::byte, 48> buffer{};
  const auto start = Clock::now();
  EXPECT_FALSE(client->Receive(buffer));
  const long long waited = MillisecondsSince(start);
  // Slightly under 250 to allow for timer rounding.
  EXPECT_GE(waited, 240);
  EXPECT_LT(waited, 1500);
}

TEST(UdpSocket, ConnectedSocketIgnoresOtherSenders) {
  // 127.0.0.2 is loopback too; the client talks to 127.0.0.1 only.
  UdpSocket server = BoundLoopback(2000);
  UdpSocket stranger = BoundLoopback(2000, Ipv4Address{0x7F000002u});
  std::optional<UdpSocket> client = UdpSocket::Open(250);
  ASSERT_TRUE(client && client->Connect(*server.LocalEndpoint()));
  ASSERT_TRUE(client->Send(Bytes("hello")));
  // Sent to the client's correct port, so only its sender can be the reason it is not delivered.
  ASSERT_TRUE(stranger.SendTo(Bytes("spoof"), *client->LocalEndpoint()));
  std::array<std::byte, 16> buffer{};
  EXPECT_FALSE(client->Receive(buffer));
}

TEST(UdpSocket, NobodyListeningFailsWithoutWaitingForTheTimeOut) {
  Ipv4Endpoint closedPort;
  {
    // Going out of scope closes the socket, which leaves a port number with nobody behind it.
    UdpSocket gone = BoundLoopback(0);
    closedPort = *gone.LocalEndpoint();
  }
  std::optional<UdpSocket> client = UdpSocket::Open(3000);
  ASSERT_TRUE(client && client->Connect(closedPort));
  // Sending succeeds because UDP waits for no reply; the refusal comes back afterwards and ends
  // the Receive below.
  ASSERT_TRUE(client->Send(Bytes("hello")));
  std::array<std::byte, 16> buffer{};
  const auto start = Clock::now();
  EXPECT_FALSE(client->Receive(buffer));
  EXPECT_LT(MillisecondsSince(start), 3000);
}

TEST(UdpSocket, ClosedOrMovedFromSocketRefusesEverything) {
  std::optional<UdpSocket> a = UdpSocket::Open(10);
  ASSERT_TRUE(a);
  // Moves the socket out but leaves the optional filled, so `a->` below still reaches an object,
  // now a closed one.
  UdpSocket b = std::move(*a);
  EXPECT_FALSE(a->IsOpen());
  EXPECT_TRUE(b.IsOpen());
  std::array<std::byte, 4> buffer{};
  EXPECT_FALSE(a->Send(Bytes("x")));
  EXPECT_FALSE(a->Receive(buffer));
  b.Close();
  EXPECT_FALSE(b.IsOpen());
  // After Close the socket refuses calls just as the moved-from one does.
  EXPECT_FALSE(b.Connect({Ipv4Address::Loopback(), 9}));
  EXPECT_FALSE(b.LocalEndpoint());
}

}  // namespace
}  // namespace tw
