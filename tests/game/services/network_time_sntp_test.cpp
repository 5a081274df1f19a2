// The SNTP request, timestamp conversion, answer checks and the query against loopback servers.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "game/services/network_time_manager.h"
#include "tests/game/services/network_time_responder.h"

namespace tidewell {
namespace {

using sntp_test::MakeSntpAnswer;
using sntp_test::SntpResponder;
using Clock = std::chrono::steady_clock;

constexpr uint32_t Half = 0x80000000u;
constexpr uint32_t Max32 = 0xFFFFFFFFu;

// Uses the steady clock, so a change of the system time during a test cannot bend the result. The
// cast drops the part below a millisecond: 2999.9 ms reads as 2999.
long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

tw::CivilTime Civil(int y, int mo, int d, int h, int mi, int s, int us) { return {y, mo, d, h, mi, s, us}; }

TEST(SntpRequest, IsFortyEightBytesWithClientModeVersionThree) {
  const SntpPacket request = MakeSntpRequest();
  ASSERT_EQ(request.size(), 48u);
  // 0x1B is 00 011 011 in binary: leap indicator 0, version 3, mode 3 (client).
  EXPECT_EQ(request[0], std::byte{0x1B});
  // With no timestamp or other varying field, two requests are equal byte for byte; the loopback
  // test below relies on that when it compares what the server received with a newly built
  // request.
  for (std::size_t i = 1; i < request.size(); ++i) EXPECT_EQ(request[i], std::byte{0}) << i;
}

TEST(NtpTimestamp, MillisecondsTruncateTheFraction) {
  struct Case {
    uint32_t seconds, fraction;
    uint64_t ms;
  };
  // The fraction counts units of 1/2^32 second, so its milliseconds are fraction * 1000 / 2^32,
  // rounded down. 4294967 * 1000 = 4294967000 is still below 2^32 = 4294967296 and gives 0;
  // 4294968 * 1000 is above it and gives 1.
  const Case cases[] = {
      {0, 0, 0},        {0, Half, 500},
      {0, Max32, 999},  {0, 4294967u, 0},                  // just under 1 ms
      {0, 4294968u, 1},                                    // just over 1 ms
      {1, 0, 1000},     {Max32, Max32, 4294967295999ull},  // no overflow in the 64-bit sum
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NtpTimestampToMilliseconds(c.seconds, c.fraction), c.ms) << c.seconds << " " << c.fraction;
  }
}

TEST(NtpTimestamp, DateTimeCountsFromNineteenHundredUtc) {
  struct Case {
    uint32_t seconds, fraction;
    tw::CivilTime civil;
  };
  // 2208988800 is the 25567 days from 1900 to 1970 times 86400 seconds. The largest fraction gives
  // 999000 microseconds and not 999999, because the result has millisecond steps. Max32 seconds is
  // the last second before the 32-bit counter wraps in 2036.
  const Case cases[] = {
      {0, 0, Civil(1900, 1, 1, 0, 0, 0, 0)},
      {0, Half, Civil(1900, 1, 1, 0, 0, 0, 500000)},
      {0, Max32, Civil(1900, 1, 1, 0, 0, 0, 999000)},
      {2208988800u, 0, Civil(1970, 1, 1, 0, 0, 0, 0)},
      {3913056000u, Half, Civil(2024, 1, 1, 0, 0, 0, 500000)},
      {Max32, 0, Civil(2036, 2, 7, 6, 28, 15, 0)},
  };
  for (const Case& c : cases) {
    const tw::DateTime t = NtpTimestampToDateTime(c.seconds, c.fraction);
    EXPECT_EQ(t.ToCivil(), c.civil) << tw::FormatDateTime(t);
    // The civil fields hold no time zone, so a local time with the same fields would pass the
    // check above; the kind has to be compared separately.
    EXPECT_EQ(t.Kind(), tw::DateTimeKind::Utc);
  }
}

TEST(SntpAnswer, AcceptsOnlyUsableServerReplies) {
  struct Case {
    const char* what;
    SntpPacket packet;
    std::size_t size;
    bool usable;
  };
  // After seconds and fraction, MakeSntpAnswer takes the leap indicator, the mode and the stratum.
  // A usable reply has at least 48 bytes, a leap indicator other than 3, mode 4 and a stratum from
  // 1 to 15. Its transmit time may have zero seconds or a zero fraction, but not both.
  const Case cases[] = {
      {"plain answer", MakeSntpAnswer(3913056000u, 0), 48, true},
      {"leap second pending", MakeSntpAnswer(3913056000u, 0, 1), 48, true},
      {"leap second removed", MakeSntpAnswer(3913056000u, 0, 2), 48, true},
      {"stratum 1", MakeSntpAnswer(3913056000u, 0, 0, 4, 1), 48, true},
      {"stratum 15", MakeSntpAnswer(3913056000u, 0, 0, 4, 15), 48, true},
      {"zero seconds, some fraction", MakeSntpAnswer(0, Half), 48, true},
      {"47 bytes", MakeSntpAnswer(3913056000u, 0), 47, false},
      {"empty", MakeSntpAnswer(3913056000u, 0), 0, false},
      {"clock not synchronised", MakeSntpAnswer(3913056000u, 0, 3), 48, false},
      {"client mode echoed", MakeSntpAnswer(3913056000u, 0, 0, 3), 48, false},
      {"broadcast mode", MakeSntpAnswer(3913056000u, 0, 0, 5), 48, false},
      {"symmetric active", MakeSntpAnswer(3913056000u, 0, 0, 1), 48, false},
      {"kiss-o'-death stratum 0", MakeSntpAnswer(3913056000u, 0, 0, 4, 0), 48, false},
      {"stratum 16", MakeSntpAnswer(3913056000u, 0, 0, 4, 16), 48, false},
      {"stratum 255", MakeSntpAnswer(3913056000u, 0, 0, 4, 255), 48, false},
      {"zero transmit time", MakeSntpAnswer(0, 0), 48, false},
      {"the request itself", MakeSntpRequest(), 48, false},
  };
  for (const Case& c : cases) {
    // Shortens the view and leaves the packet whole, so the 47-byte and empty rows differ from the
    // good answer only in length. The size must not exceed the packet, which is a precondition of
    // first().
    const auto got = ReadSntpAnswer(std::span<const std::byte>(c.packet).first(c.size));
    EXPECT_EQ(got.has_value(), c.usable) << c.what;
  }
  // The table only shows that a reply is accepted; this checks the value read from it. The
  // half-second fraction makes sure that both words of the timestamp count.
  const auto got = ReadSntpAnswer(MakeSntpAnswer(3913056000u, Half));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->ToCivil(), Civil(2024, 1, 1, 0, 0, 0, 500000));
}

TEST(QueryTimeServer, ReadsTheTransmitTimeOfALoopbackServer) {
  struct Case {
    uint32_t seconds, fraction;
    tw::CivilTime civil;
  };
  const Case cases[] = {
      {0, Half, Civil(1900, 1, 1, 0, 0, 0, 500000)},
      {0, Max32, Civil(1900, 1, 1, 0, 0, 0, 999000)},
      {Max32, 0, Civil(2036, 2, 7, 6, 28, 15, 0)},
  };
  for (const Case& c : cases) {
    // A new responder for each row starts its count afresh, so the single request expected below
    // belongs to this query alone.
    SntpResponder server({.reply = MakeSntpAnswer(c.seconds, c.fraction)});
    ASSERT_NE(server.Port(), 0);
    const std::optional<tw::DateTime> got = QueryTimeServer(server.Server());
    ASSERT_TRUE(got) << c.seconds;
    EXPECT_EQ(got->ToCivil(), c.civil);
    EXPECT_EQ(server.Requests(), 1);
    const auto [request, size] = server.LastRequest();
    EXPECT_EQ(size, 48u);
    EXPECT_EQ(request, MakeSntpRequest());
  }
}

TEST(QueryTimeServer, LongerAnswerWithAnAuthenticatorIsRead) {
  // 68 bytes are the 48-byte packet and 20 more. The length check is therefore a lower bound, and
  // the extra bytes must not spoil the time.
  SntpResponder server({.reply = MakeSntpAnswer(3913056000u, 0), .replySize = 68});
  const std::optional<tw::DateTime> got = QueryTimeServer(server.Server());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->ToCivil(), Civil(2024, 1, 1, 0, 0, 0, 0));
}

TEST(QueryTimeServer, BadAnswersAreFailedFetches) {
  struct Case {
    const char* what;
    SntpPacket reply;
    std::size_t size;
  };
  // The first three rows carry a good packet and differ only in the size sent. UDP can deliver a
  // datagram of zero bytes, so the empty one has to count as a bad answer and not as silence.
  const Case cases[] = {
      {"short", MakeSntpAnswer(3913056000u, 0), 20},
      {"one byte short", MakeSntpAnswer(3913056000u, 0), 47},
      {"empty datagram", MakeSntpAnswer(3913056000u, 0), 0},
      {"zero transmit time", MakeSntpAnswer(0, 0), 48},
      {"client mode", MakeSntpAnswer(3913056000u, 0, 0, 3), 48},
      {"not synchronised", MakeSntpAnswer(3913056000u, 0, 3), 48},
      {"stratum 0", MakeSntpAnswer(3913056000u, 0, 0, 4, 0), 48},
      {"stratum 16", MakeSntpAnswer(3913056000u, 0, 0, 4, 16), 48},
  };
  for (const Case& c : cases) {
    SntpResponder server({.reply = c.reply, .replySize = c.size});
    const auto start = Clock::now();
    EXPECT_FALSE(QueryTimeServer(server.Server()).has_value()) << c.what;
    // One request means that a bad reply is final: the query does not ask again.
    EXPECT_EQ(server.Requests(), 1) << c.what;
    EXPECT_LT(MillisecondsSince(start), 1000) << c.what << ": a bad answer ends the wait";
  }
}

TEST(QueryTimeServer, AnswerFromAnotherAddressIsNotTaken) {
  // 0x7F000002 is 127.0.0.2. The packet itself is a good one, so the sender's address is the only
  // ground for refusing it.
  SntpResponder server({.reply = MakeSntpAnswer(3913056000u, 0), .replyFrom = tw::Ipv4Address{0x7F000002u}});
  // The argument is the receive time-out in milliseconds. Once the foreign datagram is ignored
  // nothing else arrives, so a short wait keeps the test quick.
  EXPECT_FALSE(QueryTimeServer(server.Server(300)).has_value());
  EXPECT_EQ(server.Requests(), 1);
}

TEST(QueryTimeServer, SilentServerGivesUpAfterTheTimeOut) {
  SntpResponder server({.silent = true});
  const auto start = Clock::now();
  EXPECT_FALSE(QueryTimeServer(server.Server(NetworkTimeManager::ReceiveTimeoutMs)).has_value());
  const long long waited = MillisecondsSince(start);
  // The lower bound shows that the query really waited and did not fail at once; 10 ms below three
  // seconds leave room for rounding.
  EXPECT_GE(waited, 2990);
  EXPECT_LT(waited, 5000);  // generous: a loaded machine wakes late, a hang would not stop
  EXPECT_EQ(server.Requests(), 1);
}

TEST(QueryTimeServer, UnreachableServersFailWithoutHanging) {
  tw::Ipv4Endpoint closed;
  {
    // Binding to port 0 lets the system choose a free port. The number is read while the socket is
    // open, and the socket goes away with the block, so the query later meets a port where nobody
    // listens.
    std::optional<tw::UdpSocket> s = tw::UdpSocket::Open(0);
    ASSERT_TRUE(s && s->Bind({tw::Ipv4Address::Loopback(), 0}));
    closed = *s->LocalEndpoint();
  }
  // Names under .invalid are reserved and never resolve, so the first two rows fail at the name
  // lookup whatever the network. The last row gets as far as sending.
  const TimeServer servers[] = {
      {"time.invalid", 123, 3000},
      {"pool.ntp.invalid", 123, 3000},
      {"", 123, 3000},
      {"127.0.0.1", closed.port, 3000},
  };
  for (const TimeServer& s : servers) {
    const auto start = Clock::now();
    EXPECT_FALSE(QueryTimeServer(s).has_value()) << s.host;
    // The limit is the 3000 ms time-out of each row plus 500 ms of slack: a failure may use up the
    // time-out but not outlast it.
    EXPECT_LT(MillisecondsSince(start), 3500) << s.host;
  }
}

// Gives each test its own path, made from the process id and the test's name, so runs side by side
// do not overwrite each other. SetUp only chooses the path; no file exists until Write. TearDown
// may find the file already gone, which remove() accepts.
class TimeServerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    file_ = std::filesystem::temp_directory_path() /
            ("tw_settings_" + std::to_string(::getpid()) + "_" + info->name() + ".json");
  }
  void TearDown() override { std::filesystem::remove(file_); }
  // The stream is a temporary: it replaces the old content and is closed at the end of the
  // statement, so the text is on disk before the next read.
  void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

  std::filesystem::path file_;
};

TEST_F(TimeServerSettingsTest, HostComesFromTheKeyOrNotAtAll) {
  struct Case {
    const char* text;
    std::optional<std::string> host;
  };
  // Only a non-empty string under the key of a top-level object gives a host. A wrong type, an
  // array at the top, JSON that breaks off and an empty file all give nullopt, with no exception.
  const Case cases[] = {
      {R"({"timeServerHost": "time.example.invalid", "other": 1})", "time.example.invalid"},
      {R"({"timeServerHost": ""})", std::nullopt},
      {R"({"timeServerHost": 123})", std::nullopt},
      {R"({"timeServerHost": null})", std::nullopt},
      {R"({"otherKey": "x"})", std::nullopt},
      {R"(["timeServerHost"])", std::nullopt},
      {R"({"timeServerHost": "cut)", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    Write(c.text);
    EXPECT_EQ(ReadTimeServerHost(file_), c.host) << c.text;
  }
  // The last case is a file that does not exist, which has to read the same as a missing key.
  std::filesystem::remove(file_);
  EXPECT_EQ(ReadTimeServerHost(file_), std::nullopt);
}

TEST(TimeServerSettings, ShippedSettingsNameAHost) {
  const std::optional<std::string> host =
      ReadTimeServerHost(std::filesystem::path(TIDEWELL_CONTENT_DIR) / "settings.json");
  ASSERT_TRUE(host);
  EXPECT_FALSE(host->empty());
}

}  // namespace
}  // namespace tidewell
