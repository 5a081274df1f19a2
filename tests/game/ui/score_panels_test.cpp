// The game-over card and the best-points display: their texts, world colours and badges, and the
// cached best that lets the first run after start show a new best.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/color_gradient.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/progress/game_manager.h"
#include "game/ui/main_end_score.h"
#include "game/ui/main_high_score.h"
#include "game/ui/register_hud.h"
#include "game/world/world_manager.h"
#include "tests/support/temp_dir.h"

namespace {

using tidewell::MainEndScore;
using tidewell::MainHighScore;

constexpr const char* Gradients = R"({ "gradients": {
  "Reef": { "top": "#FF0000", "bottom": "#800000" }, "Kelp": { "top": "#00FF00", "bottom": "#008000" },
  "Trench": { "top": "#0000FF", "bottom": "#000080" }, "Vent": { "top": "#FFFF00", "bottom": "#808000" },
  "Plain": { "top": "#FFFFFF", "bottom": "#FFFFFF" } } })";

constexpr const char* Card = R"({ "name": "ScoreEnd", "components": [
  { "type": "MainEndScore", "world1Gradient": "Reef", "world2Gradient": "Kelp", "world3Gradient": "Trench",
    "world4Gradient": "Vent" } ],
  "children": [
    { "name": "Points", "components": [ { "type": "Text" } ] },
    { "name": "Level", "components": [ { "type": "RichText", "gradient": "Plain" } ] },
    { "name": "NewBest", "active": false } ] })";

constexpr const char* Best = R"({ "name": "ScoreHigh", "components": [ { "type": "MainHighScore" } ],
  "children": [
    { "name": "Text", "components": [ { "type": "Text" } ] },
    { "name": "Crown" },
    { "name": "NewBest" } ] })";

class ScorePanelsTest : public ::testing::Test {
 protected:
  ScorePanelsTest() : savedRoot(tw::Content::Root()) {
    tw::RegisterUiComponents();
    tidewell::RegisterHudComponents();
    dir.Write("UI/gradients.json", Gradients);
    dir.Write("Test/Card.json", Card);
    dir.Write("Test/Best.json", Best);
    tw::Content::SetRoot(dir.Path().string());
    tw::Content::ClearCache();
    tw::GameObject::Create("WorldManager")->AddComponent<tidewell::WorldManager>();
    profile = tw::GameObject::Create("GameManager")->AddComponent<tidewell::GameManager>();
    card = tw::Prefab::Get("Test/Card").Instantiate()->GetComponent<MainEndScore>();
    best = tw::Prefab::Get("Test/Best").Instantiate()->GetComponent<MainHighScore>();
  }
  ~ScorePanelsTest() override {
    rt.DestroyAll();
    tw::Content::SetRoot(savedRoot);
    tw::Content::ClearCache();
  }
  std::string Text(tw::Component* panel, const char* child) const {
    return panel->gameObject().FindChild(child)->GetComponent<tw::TextGraphic>()->GetText();
  }
  std::string LevelGradient() const {
    const tw::GradientPreset* p =
        card->gameObject().FindChild("Level")->GetComponent<tw::RichText>()->GradientPresetOf();
    return p ? p->name : "";
  }

  tw::Runtime rt;
  std::string savedRoot;
  tidewell::testing::TempDir dir;
  tidewell::GameManager* profile = nullptr;
  MainEndScore* card = nullptr;
  MainHighScore* best = nullptr;
};

TEST_F(ScorePanelsTest, TheCardShowsTheLevelOfEachLoopWithItsWorldsColour) {
  // clang-format off
  const struct { int points, level, loop; const char* pointsText; const char* levelText; const char* gradient; } cases[] = {
      {15,   0,   0, "15",   "$1-1",  "Reef"},
      {15,  19,   0, "15",   "$1-20", "Reef"},
      {40,  20,   0, "40",   "$2-1",  "Kelp"},
      {90,  65,   0, "90",   "$4-6",  "Vent"},
      {0,   -1,   0, "0",    "",      "Vent"},   // no line broken: empty, the colour kept
      {300, 99,   0, "300",  "$5-20", "Vent"},   // world 5 keeps the colour it had
      {1010, 100, 1, "1010", "= ",    "Reef"},   // the first surface
      {1020, 0,   1, "1020", "= 1",   "Reef"},
      {2000, 99,  1, "2000", "= 100", "Reef"},   // world 5 again: kept
      {-5,  -2,   0, "",     "",      "Reef"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levelText);
    card->SetScore(c.points, c.level, c.loop);
    EXPECT_EQ(Text(card, "Points"), c.pointsText);
    EXPECT_EQ(Text(card, "Level"), c.levelText);
    EXPECT_EQ(LevelGradient(), c.gradient);
  }
}

TEST_F(ScorePanelsTest, BothPanelsCompareWithTheirOwnBestNotTheProfiles) {
  profile->RegisterScore(3, 0, 20);  // the stored best before this start
  card->CacheHighScore();
  best->CacheHighScore();
  EXPECT_EQ(Text(best, "Text"), "20");
  EXPECT_TRUE(best->CrownShown());
  EXPECT_FALSE(best->NewBestShown());
  // The run controller registers the run before the panels hear of it.
  profile->RegisterScore(4, 0, 35);
  card->SetScore(35, 4, 0);
  best->UpdateWithNewScore(35);
  EXPECT_TRUE(card->NewBestShown());
  EXPECT_TRUE(best->NewBestShown());
  EXPECT_FALSE(best->CrownShown());
  EXPECT_EQ(Text(best, "Text"), "35");
  // An equal run is no new best; the text stays.
  card->SetScore(35, 4, 0);
  best->UpdateWithNewScore(35);
  EXPECT_FALSE(card->NewBestShown());
  EXPECT_FALSE(best->NewBestShown());
  EXPECT_TRUE(best->CrownShown());
  EXPECT_EQ(Text(best, "Text"), "35");
  // The cache is taken once: a later call does not read the profile again.
  card->CacheHighScore();
  EXPECT_EQ(card->CachedHighScore(), 35);
}

}  // namespace
