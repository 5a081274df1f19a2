// Every content file is checked at start-up: the shipped content passes, and a mistake in a copy of
// it fails naming the file and the key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "game/flow/content_check.h"
#include "game/flow/game_host.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ContentCheckTest : public ::testing::Test {
 protected:
  ~ContentCheckTest() override { tw::Content::SetRoot(TIDEWELL_CONTENT_DIR); }
  tidewell::testing::TempDir dir;
};

TEST_F(ContentCheckTest, TheShippedContentPasses) {
  tidewell::GameHost host;
  try {
    EXPECT_GT(tidewell::CheckAllContent(), 200);
  } catch (const tw::ContentError& e) {
    FAIL() << e.what();
  }
}

TEST_F(ContentCheckTest, AMistakeInACopyNamesTheFileAndTheKey) {
  const struct {
    const char* file;  // below content/
    const char* from;  // text replaced once
    const char* to;
    const char* field;  // expected in the error's field
  } cases[] = {
      {"Levels/Level_Two.json", "\"lineHoleScale\"", "\"lineHoleSclae\"", "lineHoleSclae"},
      {"Prefabs/Line.json", "\"name\"", "\"nmae\"", "nmae"},
      {"Worlds/World3.json", "\"brightColor\"", "\"brightColour\"", "brightColour"},
      {"Heroines/World1_Pearl.json", "\"price\": 100", "\"price\": \"cheap\"", "price"},
      {"Scenes/Game.json", "\"height\": 10", "\"height\": [10]", "height"},
      {"Stray/Thing.json", "", "{}", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path copy = dir.Path() / "content";
    fs::remove_all(copy);
    fs::copy(TIDEWELL_CONTENT_DIR, copy, fs::copy_options::recursive);
    const fs::path target = copy / c.file;
    std::string text = fs::exists(target) ? ReadText(target) : "";
    // Plain text, not <regex>: GCC 12 warns inside <regex> in the sanitizer build.
    std::string changed = text;
    if (const size_t at = changed.find(c.from); at != std::string::npos)
      changed.replace(at, std::string_view(c.from).size(), c.to);
    ASSERT_NE(changed, text) << "the case no longer matches its file";
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << changed;

    tidewell::HostOptions options;
    options.contentDir = copy.string();
    tidewell::GameHost host(options);
    try {
      tidewell::CheckAllContent();
      ADD_FAILURE() << "no error";
    } catch (const tw::ContentError& e) {
      EXPECT_EQ(fs::path(e.File()), target) << e.what();
      EXPECT_NE(e.Field().find(c.field), std::string::npos) << e.what();
    }
  }
}

// The window checks content on a worker before the game exists, so before the game seeds the
// random generator: a check that drew from it would make a recorded window session replay headless
// (where the check comes after the seed) to another game.
TEST_F(ContentCheckTest, CheckingAsideDrawsNoRandomsAndLeavesNoRuntimeBehind) {
  const fs::path copy = dir.Path() / "content";  // a folder not checked yet in this process
  fs::copy(TIDEWELL_CONTENT_DIR, copy, fs::copy_options::recursive);
  tw::Content::SetRoot(copy.string());
  tw::Random::Seed(7);
  const uint64_t expected = tw::Random::NextBits();
  tw::Random::Seed(7);
  std::thread worker([] { tidewell::CheckContentAside(); });
  worker.join();
  EXPECT_EQ(tw::Random::NextBits(), expected);
  EXPECT_EQ(tw::Runtime::TryCurrent(), nullptr);
  // The game made afterwards boots on what the worker read.
  tidewell::GameHost host;
  host.Boot();
  EXPECT_EQ(tw::Runtime::TryCurrent(), &host.Runtime());
}

}  // namespace
