// The window checks the content on its worker while it opens: a mistake still stops the start with
// the error that names the file and the key, before any game is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_window.h"
#include "app/options.h"
#include "app/windowed.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/platform/screen.h"
#include "game/flow/content_check.h"
#include "tests/support/temp_dir.h"

namespace tidewell::app {
namespace {

namespace fs = std::filesystem;

class WindowContentTest : public ::testing::Test {
 protected:
  ~WindowContentTest() override {
    tw::Content::SetRoot(TIDEWELL_CONTENT_DIR);
    tw::Screen::Reset();
  }
  // A copy of the content, with `from` replaced by `to` in `file` when given.
  fs::path Copy(const std::string& file = "", const std::string& from = "", const std::string& to = "") {
    const fs::path copy = dir.Path() / "content";
    fs::copy(TIDEWELL_CONTENT_DIR, copy, fs::copy_options::recursive);
    if (!file.empty()) {
      std::stringstream text;
      text << std::ifstream(copy / file, std::ios::binary).rdbuf();
      std::string changed = text.str();
      changed.replace(changed.find(from), from.size(), to);
      std::ofstream(copy / file, std::ios::binary) << changed;
    }
    return copy;
  }
  int Session() {
    options.dataDir = (dir.Path() / "data").string();
    WindowedOptions o;
    o.frames = 2;
    o.dataDir = options.dataDir;
    o.prepareContent = CheckContentAside;
    o.createGame = [&](const WindowedOptions& opened) {
      ++gamesMade;
      return MakeWindowedGame(options, opened.window);
    };
    return RunWindowed(o);
  }

  testing::TempDir dir;
  Options options;
  int gamesMade = 0;
};

TEST_F(WindowContentTest, AMistakeStopsTheStartNamingTheFileAndTheKey) {
  const fs::path copy = Copy("Levels/Level_Two.json", "\"lineHoleScale\"", "\"lineHoleSclae\"");
  tw::Content::SetRoot(copy.string());
  try {
    Session();
    ADD_FAILURE() << "no error";
  } catch (const tw::ContentError& e) {
    EXPECT_EQ(fs::path(e.File()), copy / "Levels/Level_Two.json") << e.what();
    EXPECT_NE(e.Field().find("lineHoleSclae"), std::string::npos) << e.what();
  }
  EXPECT_EQ(gamesMade, 0);
}

TEST_F(WindowContentTest, GoodContentStartsTheGame) {
  tw::Content::SetRoot(Copy().string());
  EXPECT_EQ(Session(), 0);
  EXPECT_EQ(gamesMade, 1);
}

}  // namespace
}  // namespace tidewell::app
