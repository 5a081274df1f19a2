// Reading every content file ahead (on a worker while the window opens) fills the cache with what
// a later read would give, and leaves a broken file to the reader that needs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "tests/support/temp_dir.h"

namespace {

class ContentPreloadTest : public ::testing::Test {
 protected:
  ContentPreloadTest() : previous(tw::Content::Root()) {}
  ~ContentPreloadTest() override { tw::Content::SetRoot(previous); }
  tidewell::testing::TempDir dir;
  std::string previous;
};

TEST_F(ContentPreloadTest, EveryFileIsParsedOnceAndABrokenOneStillFailsWhereItIsRead) {
  dir.Write("Prefabs/Line.json", R"({"name": "Line"})");
  dir.Write("Prefabs/UI/Deep/Hud.json", R"({"name": "Hud"})");
  dir.Write("Sprites/dot.json", R"({"size": [4, 4]})");
  dir.Write("Sprites/broken.json", R"({"size": [4,)");
  dir.Write("Sprites/notes.txt", "not content");
  tw::Content::SetRoot(dir.Path().string());
  std::thread worker([] { tw::Content::Preload(); });
  worker.join();
  // The files are read from the cache now: changing them on disk changes nothing.
  dir.Write("Prefabs/Line.json", R"({"name": "Changed"})");
  dir.Write("Prefabs/UI/Deep/Hud.json", R"({"name": "Changed"})");
  EXPECT_EQ(tw::Content::Json("Prefabs/Line")["name"], "Line");
  EXPECT_EQ(tw::Content::Json("Prefabs/UI/Deep/Hud")["name"], "Hud");
  EXPECT_EQ(tw::Content::Json("Sprites/dot")["size"][0], 4);
  try {
    tw::Content::Json("Sprites/broken");
    ADD_FAILURE() << "a broken file read without an error";
  } catch (const tw::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
  }
}

TEST_F(ContentPreloadTest, AMissingFolderPreloadsNothing) {
  tw::Content::SetRoot((dir.Path() / "none").string());
  tw::Content::Preload();
  EXPECT_THROW(tw::Content::Json("Prefabs/Line"), tw::ContentError);
}

}  // namespace
