// The catalogue service: every heroine record loads once; an id given twice is refused.
#include "game/progress/data_manager.h"

#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/support/temp_dir.h"

namespace tidewell::testing {
namespace {

// Writes small heroine records into a temporary content folder and lets the catalogue service load
// them from there. A test writes its records first and then calls Load, which adds the figure they
// all name, points the content root at the folder and creates the service. Loading happens while
// the component is added, so results and errors are there without running a frame.
std::string Record(const std::string& id, float order) {
  return R"({"id": ")" + id + R"(", "price": 100, "shopOrder": )" + std::to_string(order) +
         R"(, "ingameTemplate": "Heroines/Figures/Plain", "eggCore": "squid_egg_core",
             "eggShell": "squid_egg_shell", "eggQuestionMark": "squid_egg_shell"})";
}

class DataManagerTest : public ::testing::Test {
 protected:
  // The content root is shared by the whole process, so it goes back to the game's own content for
  // the tests that follow.
  ~DataManagerTest() override {
    rt.DestroyAll();
    tw::Content::SetRoot(TIDEWELL_CONTENT_DIR);
  }
  DataManager* Load() {
    dir.Write("Heroines/Figures/Plain.json", R"({"name": "Plain"})");
    tw::Content::SetRoot(dir.Path().string());
    return tw::GameObject::Create("Services")->AddComponent<DataManager>();
  }
  tw::Runtime rt;
  TempDir dir;
};

TEST_F(DataManagerTest, LoadsEveryRecordByItsId) {
  dir.Write("Heroines/Coral.json", Record("Coral", 1));
  dir.Write("Heroines/Ember.json", Record("Ember", 2));
  DataManager* data = Load();
  EXPECT_EQ(data->HeroineDatas().size(), 2u);
  EXPECT_TRUE(data->IsHeroine("Coral"));
  EXPECT_FALSE(data->IsHeroine("Pearl"));
}

TEST_F(DataManagerTest, AnIdGivenTwiceIsAContentErrorNamingTheSecondFileAndTheFirst) {
  dir.Write("Heroines/Coral.json", Record("Twin", 1));
  dir.Write("Heroines/Ember.json", Record("Twin", 2));
  try {
    // The error has to come out of AddComponent itself; returning normally reaches the FAIL below.
    Load();
    FAIL() << "the second record silently replaced the first";
  } catch (const tw::ContentError& e) {
    EXPECT_EQ(e.Field(), "id");
    // The message names the first file and File() the second, so whoever edits the content can
    // find both.
    EXPECT_NE(std::string(e.what()).find("Heroines/Coral"), std::string::npos) << e.what();
    EXPECT_NE(e.File().find("Heroines/Ember"), std::string::npos) << e.File();
  }
}

}  // namespace
}  // namespace tidewell::testing
