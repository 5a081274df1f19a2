// What may be handed to the system (links, package names, ids) and the headless bridge's record.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/native_bridge.h"
#include "engine/platform/recording_native_bridge.h"
#include "tests/support/temp_dir.h"

namespace tw {
namespace {

// Checks which links, package names, ids and page names count as well formed, and what
// RecordingNativeBridge writes down. The checks are fed tables of good and bad text. The recording
// bridge runs on a temporary folder, where a call appends one JSON object on a line of its own,
// with the call's name under "call", and returns false when the folder cannot be written.
TEST(NativeBridgeChecks, LinksArePlainHttpsWithoutShellOrControlCharacters) {
  struct Case {
    std::string link;
    bool ok;
  };
  // The link with a zero byte is given its length, 20, because a plain literal would stop at the
  // zero and lose the part under test. The last link is 8 + 1993 = 2001 characters long.
  const Case cases[] = {
      {"https://play.example/store/apps/details?id=com.orvel.tidewell", true},
      {"https://orvel.example/tidewell#top", true},
      {"http://orvel.example/", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https://a.example/$(reboot)", false},
      {"https://a.example/\"x", false},
      {"https://a.example/ x", false},
      {"https://a.example/x'y", false},
      {"https://a.example/`id`", false},
      {"https://a.example/\nx", false},
      {std::string("https://a.example/\0x", 20), false},
      {"https://" + std::string(1993, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeLink(c.link), c.ok) << c.link;
}

TEST(NativeBridgeChecks, PackageNamesIdsAndPageNames) {
  EXPECT_TRUE(IsValidPackageName("com.orvel.tidewell"));
  EXPECT_TRUE(IsValidPackageName("a.b_2"));
  // A name needs at least two parts joined by dots, none empty or starting with a digit; an
  // underscore may stand inside a part, a hyphen may not.
  for (const char* bad : {"", "tidewell", "com.", ".com", "com..x", "com.1x", "com.x-y", "com.x;rm"})
    EXPECT_FALSE(IsValidPackageName(bad)) << bad;
  EXPECT_TRUE(IsNumericId("1234567890"));
  // The last one is all digits but 21 of them, so length is checked too.
  for (const char* bad : {"", "12a", "-1", "123456789012345678901"}) EXPECT_FALSE(IsNumericId(bad)) << bad;
  EXPECT_TRUE(IsValidPageName("tidewell.game-1"));
  for (const char* bad : {"", "a b", "a/b", "a?b"}) EXPECT_FALSE(IsValidPageName(bad)) << bad;
}

TEST(RecordingNativeBridge, AppendsOneJsonLinePerCall) {
  tidewell::testing::TempDir dir;
  // "sub" does not exist yet, so the bridge has to make it.
  RecordingNativeBridge bridge(dir.Path() / "sub");
  EXPECT_TRUE(bridge.Review("com.orvel.tidewell", "42"));
  EXPECT_TRUE(bridge.ShowFacebookPage("page", "7"));
  EXPECT_TRUE(bridge.Share("hi \"there\"", dir.Path() / "screenshot.png"));
  EXPECT_TRUE(bridge.MoveTaskToBack());
  std::ifstream in(bridge.FilePath());
  std::vector<nlohmann::json> lines;
  // parse throws on a malformed line, which fails the test at once.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(
      lines[0],
      (nlohmann::json{{"call", "Review"}, {"androidPackageName", "com.orvel.tidewell"}, {"iosAppId", "42"}}));
  EXPECT_EQ(lines[1], (nlohmann::json{{"call", "ShowFacebookPage"}, {"pageName", "page"}, {"pageId", "7"}}));
  // Only the text is compared: the picture's path lies in the temporary folder and differs from
  // run to run.
  EXPECT_EQ(lines[2]["text"], "hi \"there\"");
  EXPECT_EQ(lines[3], (nlohmann::json{{"call", "MoveTaskToBack"}}));
}

TEST(RecordingNativeBridge, AFolderThatCannotBeWrittenFailsTheCall) {
  tidewell::testing::TempDir dir;
  dir.Write("file", "x");
  RecordingNativeBridge bridge(dir.Path() / "file");  // a file where the folder should be
  EXPECT_FALSE(bridge.Review("com.orvel.tidewell", "1"));
  EXPECT_FALSE(bridge.MoveTaskToBack());
}

}  // namespace
}  // namespace tw
