// The window's settings file: what is kept, what a damaged file gives, and where a remembered
// place still counts as reachable.
#include "engine/platform/window_settings.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace tw {
namespace {

using tidewell::testing::TempDir;

TEST(WindowSettings, RoundTripsThroughTheFile) {
  TempDir dir;
  const std::string file = dir.File("sub/window.json");
  WindowSettings s;
  s.width = 432;
  s.height = 860;
  s.x = -1200;
  s.y = 40;
  s.fullscreen = true;
  ASSERT_TRUE(s.Store(file).Ok());
  EXPECT_EQ(WindowSettings::Load(file), s);
  s.x.reset();
  s.y.reset();
  ASSERT_TRUE(s.Store(file).Ok());
  EXPECT_EQ(WindowSettings::Load(file), s);
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(WindowSettings, AMissingOrDamagedFileGivesTheDefaults) {
  TempDir dir;
  EXPECT_EQ(WindowSettings::Load(dir.File("none.json")), WindowSettings{});
  const char* damaged[] = {
      "",
      "{\"format\":\"tw-window\",\"width\":432,",  // cut short
      "[1,2]",
      "{\"format\":\"tw-tags\",\"width\":432,\"height\":860}",    // another file's format
      "{\"format\":\"tw-window\",\"height\":860}",                // no width
      "{\"format\":\"tw-window\",\"width\":100,\"height\":860}",  // below the smallest window
      "{\"format\":\"tw-window\",\"width\":432,\"height\":99999}",
      "{\"format\":\"tw-window\",\"width\":432.5,\"height\":860}",
      "{\"format\":\"tw-window\",\"width\":432,\"height\":860,\"x\":10}",  // half a place
      "{\"format\":\"tw-window\",\"width\":432,\"height\":860,\"fullscreen\":1}",
      "{\"format\":\"tw-window\",\"width\":432,\"height\":860,\"x\":1e30,\"y\":0}",
  };
  for (const char* text : damaged) {
    dir.Write("window.json", text);
    EXPECT_EQ(WindowSettings::Load(dir.File("window.json")), WindowSettings{}) << text;
  }
  // A folder where the file should be is no better.
  std::filesystem::create_directory(dir.Path() / "folder.json");
  EXPECT_EQ(WindowSettings::Load(dir.File("folder.json")), WindowSettings{});
}

TEST(WindowSettings, APlaceCountsWhileTheTopOfTheWindowIsOnADisplay) {
  const std::vector<DisplayArea> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  EXPECT_TRUE(PlaceIsOnADisplay(100, 40, 540, two));
  EXPECT_TRUE(PlaceIsOnADisplay(2000, 10, 540, two));  // on the second display
  EXPECT_TRUE(PlaceIsOnADisplay(-260, 0, 540, two));   // half off the left edge, grabbable
  EXPECT_FALSE(PlaceIsOnADisplay(-300, 0, 540, two));
  EXPECT_FALSE(PlaceIsOnADisplay(3300, 10, 540, two));  // where a third display used to be
  EXPECT_FALSE(PlaceIsOnADisplay(100, -20, 540, two));  // title bar above the top
  EXPECT_FALSE(PlaceIsOnADisplay(100, 40, 540, {}));
}

}  // namespace
}  // namespace tw
