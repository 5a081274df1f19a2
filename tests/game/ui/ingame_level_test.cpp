// The level display: texts and world colours for each loop, and its template fields.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/color_gradient.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/ui/ingame_level.h"
#include "game/ui/register_hud.h"
#include "game/world/world_manager.h"
#include "tests/support/temp_dir.h"

namespace {

using tidewell::IngameLevel;

// Drives IngameLevel through a prefab built from JSON in a temporary content folder. The fixture
// registers the component types, points the content root at that folder, creates the WorldManager
// the display depends on and instantiates the template, leaving `level` and the RichText `text` of
// the same object to the tests. They pass a level and a loop to SetLevel, then read back the text
// and the name of the gradient on it. Content root and cache are reached through static calls and
// outlive a test, so the destructor restores the one and clears the other.
constexpr const char* Gradients = R"({ "gradients": {
  "Reef":   { "top": "#FF0000", "bottom": "#800000" },
  "Kelp":   { "top": "#00FF00", "bottom": "#008000" },
  "Trench": { "top": "#0000FF", "bottom": "#000080" },
  "Vent":   { "top": "#FFFF00", "bottom": "#808000" },
  "Plain":  { "top": "#FFFFFF", "bottom": "#FFFFFF" } } })";

// The text starts with "Plain", which none of the four world fields uses, so a test can tell an
// untouched preset from one that SetLevel applied.
constexpr const char* LevelTemplate = R"({ "name": "Level", "components": [
  { "type": "RichText", "glyphIcons": true, "gradient": "Plain" },
  { "type": "IngameLevel", "world1Gradient": "Reef", "world2Gradient": "Kelp",
    "world3Gradient": "Trench", "world4Gradient": "Vent" } ] })";

class IngameLevelTest : public ::testing::Test {
 protected:
  // The old root is copied in the initializer list, before the body replaces it. Both Register
  // calls have to come before Instantiate, which looks the template's component types up by name.
  IngameLevelTest() : savedRoot(tw::Content::Root()) {
    tw::RegisterUiComponents();
    tidewell::RegisterHudComponents();
    dir.Write("UI/gradients.json", Gradients);
    dir.Write("Test/Level.json", LevelTemplate);
    // Written for every test but instantiated in just one, since the missing gradient name raises
    // its error on Instantiate.
    dir.Write("Test/BadLevel.json", R"({ "name": "Bad", "components": [ { "type": "RichText" },
      { "type": "IngameLevel", "world3Gradient": "Nowhere" } ] })");
    tw::Content::SetRoot(dir.Path().string());
    // Cleared after the root changes, so that nothing loaded from the former root answers for
    // these files.
    tw::Content::ClearCache();
    tw::GameObject::Create("WorldManager")->AddComponent<tidewell::WorldManager>();
    tw::GameObject* g = tw::Prefab::Get("Test/Level").Instantiate();
    level = g->GetComponent<IngameLevel>();
    text = g->GetComponent<tw::RichText>();
  }
  ~IngameLevelTest() override {
    // Objects go first, while the temporary folder and the runtime still exist; the members are
    // destroyed after this body.
    rt.DestroyAll();
    tw::Content::SetRoot(savedRoot);
    tw::Content::ClearCache();
  }
  // The name of the gradient on the text, "" for none.
  std::string GradientName() const {
    // A text without a preset gives null, turned into "" so that comparisons need no null check.
    const tw::GradientPreset* p = text->GradientPresetOf();
    return p ? p->name : "";
  }

  std::string savedRoot;
  tidewell::testing::TempDir dir;
  tw::Runtime rt;
  IngameLevel* level = nullptr;
  tw::RichText* text = nullptr;
};

// Levels count from 0 with 20 to a world: 39 gives world 39 / 20 + 1 = 2 and level 39 % 20 + 1 =
// 20, hence "<sprite=2>-20". World 1 is the exception in the pictures, using sprite 7.
TEST_F(IngameLevelTest, FirstLoopShowsTheWorldPictureAndTheLevelWithinTheWorld) {
  // clang-format off
  const struct {
    int level;
    const char* shown;
    const char* gradient;
  } cases[] = {
      {0, "<sprite=7>-1", "Reef"},    {1, "<sprite=7>-2", "Reef"},     {19, "<sprite=7>-20", "Reef"},
      {20, "<sprite=2>-1", "Kelp"},   {39, "<sprite=2>-20", "Kelp"},   {40, "<sprite=3>-1", "Trench"},
      {59, "<sprite=3>-20", "Trench"}, {60, "<sprite=4>-1", "Vent"},   {79, "<sprite=4>-20", "Vent"},
      // World 5 borrows the colours of world 1.
      {80, "<sprite=5>-1", "Reef"},   {99, "<sprite=5>-20", "Reef"},
  };
  // clang-format on
  for (const auto& c : cases) {
    level->SetLevel(c.level, 0);
    EXPECT_EQ(text->GetText(), c.shown) << c.level;
    EXPECT_EQ(GradientName(), c.gradient) << c.level;
  }
}

// The number is (loop - 1) * 100 + level + 1, so level 40 in loop 3 shows 241. Level 100 stands
// for the surface and shows (loop - 1) * 100, except in loop 1, where that would be 0 and the
// number is left out. Colours still follow the level within the loop: 45 is world 3, Trench.
TEST_F(IngameLevelTest, LaterLoopsCountOnFromTheFirstLoopAndTheFirstSurfaceShowsNoNumber) {
  // clang-format off
  const struct {
    int level, newgameplus;
    const char* shown;
    const char* gradient;
  } cases[] = {
      {100, 1, "= ", "Reef"},      // the first surface: the counter has just been raised
      {0, 1, "= 1", "Reef"},       {19, 1, "= 20", "Reef"},   {20, 1, "= 21", "Kelp"},
      {45, 1, "= 46", "Trench"},   {70, 1, "= 71", "Vent"},   {85, 1, "= 86", "Reef"},
      {99, 1, "= 100", "Reef"},
      {100, 2, "= 100", "Reef"},   // the second surface ends the second loop at 100
      {0, 2, "= 101", "Reef"},     {99, 2, "= 200", "Reef"},  {100, 3, "= 200", "Reef"},
      {40, 3, "= 241", "Trench"},
  };
  // clang-format on
  for (const auto& c : cases) {
    level->SetLevel(c.level, c.newgameplus);
    EXPECT_EQ(text->GetText(), c.shown) << c.level << " in loop " << c.newgameplus;
    EXPECT_EQ(GradientName(), c.gradient) << c.level << " in loop " << c.newgameplus;
  }
}

TEST_F(IngameLevelTest, BeforeTheFirstBreakTheTextIsEmptyAndTheColoursStay) {
  // Trench differs from both the template's Plain and world 1's Reef, so a fallback to either
  // would show in the checks below.
  level->SetLevel(45, 0);
  ASSERT_EQ(GradientName(), "Trench");
  for (int before : {-1, -2}) {
    level->SetLevel(before, 0);
    EXPECT_EQ(text->GetText(), "") << before;
    EXPECT_EQ(GradientName(), "Trench") << before;
  }
  // Puts text back first, so that the empty result has to come from Reset.
  level->SetLevel(10, 0);
  level->Reset();
  EXPECT_EQ(text->GetText(), "");
}

TEST_F(IngameLevelTest, FirstFrameEmptiesTheTemplateText) {
  // Stands in for text saved in a template. No frame has run since Instantiate, so the next one is
  // the display's first.
  text->SetText("<sprite=7>-9");
  rt.Frame(1.0f / 60);
  EXPECT_EQ(text->GetText(), "");
  // The template's own preset stays until a level is shown.
  EXPECT_EQ(GradientName(), "Plain");
}

TEST_F(IngameLevelTest, WorldTablesAsBuiltFromTheTemplate) {
  const int emojis[] = {0, 7, 2, 3, 4, 5};
  const char* gradients[] = {"Reef", "Reef", "Kelp", "Trench", "Vent", "Reef"};
  for (int w = 0; w < 6; ++w) {
    // Worlds are numbered from 1, so the picture at index 0 goes unchecked and its table entry is
    // a filler. The gradient at index 0 is checked and equals world 1's.
    if (w > 0) {
      EXPECT_EQ(level->WorldEmoji(w), emojis[w]) << w;
    }
    ASSERT_NE(level->WorldGradient(w), nullptr) << w;
    EXPECT_EQ(level->WorldGradient(w)->name, gradients[w]) << w;
  }
  // Indexes outside 0 to 5 give null rather than the nearest world.
  EXPECT_EQ(level->WorldGradient(6), nullptr);
  EXPECT_EQ(level->WorldGradient(-1), nullptr);
}

TEST_F(IngameLevelTest, AnUnknownGradientNameFailsLoudlyNamingTheField) {
  // Caught by hand because the message matters: it has to name both the field and the value that
  // was not found.
  try {
    tw::Prefab::Get("Test/BadLevel").Instantiate();
    FAIL() << "expected a content error";
  } catch (const tw::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("world3Gradient"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos) << e.what();
  }
}

TEST_F(IngameLevelTest, WithoutTheNumberingServiceNothingIsShown) {
  // Shows a level first, so the empty text at the end proves that SetLevel removed it.
  level->SetLevel(12, 0);
  tw::GameObject::Destroy(tw::GameObject::Find("WorldManager"));
  rt.Frame(1.0f / 60);
  // The frame above lets the destruction finish; without this check the test could pass or fail
  // with the service still there.
  ASSERT_EQ(tidewell::WorldManager::Instance(), nullptr);
  level->SetLevel(30, 0);
  EXPECT_EQ(text->GetText(), "");
}

}  // namespace
