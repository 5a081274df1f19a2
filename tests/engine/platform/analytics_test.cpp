// The analytics sink switch and the JSON-lines file the desktop sink writes.
#include "engine/platform/analytics.h"
#include "engine/platform/json_lines_analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Checks which sink CurrentAnalytics() hands out as SetCurrentAnalytics swaps it, and the exact
// text JsonLinesAnalytics leaves on disk. The switch test counts calls in a small sink; the file
// tests send events through a sink built on a folder of their own, then read the file back as raw
// bytes or as parsed records. The test that sets a current sink puts null back before its local
// sink goes out of scope, so no later call can reach a dead object.
class CountingAnalytics final : public Analytics {
 public:
  void CustomEvent(std::string_view, const AnalyticsParams&) override { ++events; }
  void StoreOpened(StoreType) override { ++events; }
  void SocialShare(ShareType, std::string_view) override { ++events; }
  int events = 0;
};

// A fresh folder per test, removed afterwards.
class JsonLinesAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs side by side apart, and the test name keeps tests within one
    // run apart.
    folder_ = fs::temp_directory_path() / ("tw_analytics_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode keeps the newline bytes as written. A file that does not exist reads as an empty
  // string.
  std::string ReadFile() const {
    std::ifstream in(folder_ / AnalyticsFileName, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every line must parse on its own; the file ends with a newline.
  std::vector<Json> ReadRecords() const {
    const std::string text = ReadFile();
    EXPECT_TRUE(text.empty() || text.back() == '\n');
    std::vector<Json> records;
    std::istringstream in(text);
    // getline drops the newline and gives no extra empty line after the last one, so the record
    // count equals the line count.
    for (std::string line; std::getline(in, line);) {
      EXPECT_TRUE(Json::accept(line)) << line;
      // parse throws on bad text, so a bad line is reported above and left out; the size check in
      // the test then fails too.
      if (Json::accept(line)) records.push_back(Json::parse(line));
    }
    return records;
  }

  fs::path folder_;
};

TEST(CurrentAnalytics, DropsUntilASinkIsSetAndRestoresOnNull) {
  CountingAnalytics counting;
  CurrentAnalytics().CustomEvent("ignored", {});  // the dropping sink accepts anything
  // The return value is the sink set before, with null meaning none: null here, &counting when it
  // is taken off again.
  EXPECT_EQ(SetCurrentAnalytics(&counting), nullptr);
  CurrentAnalytics().CustomEvent("a", {{"k", 1}});
  CurrentAnalytics().StoreOpened(StoreType::SoftCurrency);
  CurrentAnalytics().SocialShare(ShareType::Image, "");
  EXPECT_EQ(counting.events, 3);
  EXPECT_EQ(SetCurrentAnalytics(nullptr), &counting);
  CurrentAnalytics().CustomEvent("dropped", {});
  EXPECT_EQ(counting.events, 3);
}

TEST(AnalyticsValue, PlainArgumentsPickTheNaturalAlternative) {
  // A string literal also converts to bool, so "id" must be seen to land in the string
  // alternative.
  AnalyticsParams p{{"int", 7}, {"bool", true}, {"float", 0.5}, {"text", "id"}};
  EXPECT_TRUE(std::holds_alternative<int64_t>(p.at("int")));
  EXPECT_TRUE(std::holds_alternative<bool>(p.at("bool")));
  EXPECT_TRUE(std::holds_alternative<double>(p.at("float")));
  EXPECT_TRUE(std::holds_alternative<std::string>(p.at("text")));
}

TEST_F(JsonLinesAnalyticsTest, EachEventIsOneRecordInOrder) {
  JsonLinesAnalytics sink(folder_);  // the folder does not exist yet
  // Spelled out rather than taken from AnalyticsFileName, so a changed file name shows up here.
  EXPECT_EQ(sink.FilePath(), folder_ / "analytics.jsonl");
  sink.CustomEvent("time-fetched", {{"succes", true}});
  sink.CustomEvent("mission_complete",
                   {{"pack", "standard"}, {"index", 0}, {"best_level", 42}, {"ratio", 0.25}});
  sink.StoreOpened(StoreType::SoftCurrency);
  sink.SocialShare(ShareType::Image, "");
  sink.CustomEvent("empty", {});
  EXPECT_EQ(sink.FailedWrites(), 0);

  const std::vector<Json> r = ReadRecords();
  ASSERT_EQ(r.size(), 5u);
  // Compared as parsed values, so key order and spacing in the file do not matter.
  EXPECT_EQ(r[0], Json::parse(R"({"type":"custom","name":"time-fetched","params":{"succes":true}})"));
  EXPECT_EQ(r[1]["params"], Json::parse(R"({"pack":"standard","index":0,"best_level":42,"ratio":0.25})"));
  // The library treats 0 and 0.0 as equal, so the comparison above would not notice an integer
  // written as a float.
  EXPECT_TRUE(r[1]["params"]["index"].is_number_integer());
  EXPECT_EQ(r[2], Json::parse(R"({"type":"store_opened","store_type":"soft_currency"})"));
  EXPECT_EQ(r[3], Json::parse(R"({"type":"social_share","share_type":"image","network":""})"));
  EXPECT_EQ(r[4]["params"], Json::object());
}

TEST_F(JsonLinesAnalyticsTest, AwkwardTextStaysOnOneWellFormedLine) {
  // The zero byte is joined on as its own string, because a literal would end there when turned
  // into a std::string.
  const std::string awkward =
      "quote\" backslash\\ newline\n tab\t cr\r nul" + std::string(1, '\0') + " bell\x07 unicode \xC3\xA9";
  JsonLinesAnalytics sink(folder_);
  sink.CustomEvent(awkward, {{awkward, awkward}, {"bad_utf8", "\xFF\xFE ok"}});
  sink.SocialShare(ShareType::Text, "line\nbreak");

  const std::vector<Json> r = ReadRecords();
  // Two events whose text holds raw newlines still make two lines, so the newlines were escaped.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0]["name"], awkward);
  EXPECT_EQ(r[0]["params"][awkward], awkward);
  // 0xFF and 0xFE can never occur in UTF-8; each becomes its own replacement character of three
  // bytes.
  EXPECT_EQ(r[0]["params"]["bad_utf8"], "\xEF\xBF\xBD\xEF\xBF\xBD ok");  // two U+FFFD
  EXPECT_EQ(r[1]["network"], "line\nbreak");
}

TEST_F(JsonLinesAnalyticsTest, NumbersThatJsonCannotHoldBecomeNull) {
  JsonLinesAnalytics sink(folder_);
  sink.CustomEvent("n", {{"nan", std::numeric_limits<double>::quiet_NaN()},
                         {"inf", std::numeric_limits<double>::infinity()},
                         {"big", std::numeric_limits<int64_t>::min()}});
  const std::vector<Json> r = ReadRecords();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0]["params"]["nan"].is_null());
  EXPECT_TRUE(r[0]["params"]["inf"].is_null());
  EXPECT_EQ(r[0]["params"]["big"].get<int64_t>(), std::numeric_limits<int64_t>::min());
}

TEST_F(JsonLinesAnalyticsTest, AppendsToAnEarlierFileAndMendsACutLastLine) {
  fs::create_directories(folder_);
  {
    // The inner scope closes the stream, so the bytes are on disk before the sink appends to the
    // file.
    std::ofstream old(folder_ / AnalyticsFileName, std::ios::binary);
    old << R"({"type":"custom","name":"old","params":{}})" << '\n' << R"({"type":"cus)";
  }
  JsonLinesAnalytics sink(folder_);
  sink.CustomEvent("new", {});
  const std::string text = ReadFile();
  // The sink ends the cut line with a newline before its own record, so only the cut record is
  // lost. That line stays in the file and does not parse, hence the raw text instead of
  // ReadRecords.
  EXPECT_EQ(text,
            "{\"type\":\"custom\",\"name\":\"old\",\"params\":{}}\n{\"type\":\"cus\n"
            "{\"type\":\"custom\",\"name\":\"new\",\"params\":{}}\n");
}

TEST_F(JsonLinesAnalyticsTest, UnwritablePlaceDropsAndCountsTheEvent) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / "file") << "x";
  JsonLinesAnalytics sink(folder_ / "file");  // a file where the folder should be
  sink.CustomEvent("lost", {});
  sink.StoreOpened(StoreType::HardCurrency);
  // Each event is counted by itself: two sent, two failed.
  EXPECT_EQ(sink.FailedWrites(), 2);
}

}  // namespace
}  // namespace tw
