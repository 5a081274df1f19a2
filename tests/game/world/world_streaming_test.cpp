// The shaft: where lines and levels go, when they switch on, the pool and the retiring of levels.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/sprite_renderer.h"
#include "game/player/line.h"
#include "game/world/background.h"
#include "game/world/level.h"
#include "game/world/level_spawner.h"
#include "game/world/mid_layer_scenery.h"
#include "game/world/top.h"
#include "tests/game/world/world_fixture.h"

namespace tidewell::testing {
namespace {

class WorldStreamingTest : public WorldFixture {};

TEST_F(WorldStreamingTest, PoolStartsWithFifteenIdleLinesAndTheDefaultDistances) {
  MakeWorld();
  ASSERT_EQ(world->Lines().size(), 15u);
  for (Line* l : world->Lines()) {
    EXPECT_FALSE(l->InUse());
    EXPECT_FALSE(l->gameObject().ActiveSelf());
  }
  EXPECT_FALSE(world->Ingame());
  EXPECT_EQ(world->NextWorldY(), World::NoNextWorldY);
  EXPECT_FLOAT_EQ(world->UnitsFromTutorialToFirstLine(), 15);
  EXPECT_FLOAT_EQ(world->UnitsToLineCreation(), 15);
  EXPECT_FLOAT_EQ(world->UnitsToLevelCreation(), 10);
  EXPECT_FLOAT_EQ(world->UnitsFromLineToLevel(), 4);
  EXPECT_FLOAT_EQ(world->UnitsFromLevelToLine(), 4);
  EXPECT_FALSE(world->BackgroundTop()->IsActive());
}

TEST_F(WorldStreamingTest, StartOfPlayPlacesTheFirstLineAndOneLevelAboveIt) {
  MakeWorld();
  StartPlay(2);
  Line* first = world->Lines()[0];
  EXPECT_TRUE(first->InUse());
  EXPECT_TRUE(first->gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(first->transform().Position().y, 17);  // 2 + 15
  EXPECT_FLOAT_EQ(first->transform().Position().x, 0);
  ASSERT_EQ(world->InstantiatedLevels().size(), 1u);
  Level* level = world->InstantiatedLevels()[0];
  const float half = level->ActualHalfHeightPlayArea();
  EXPECT_GT(half, 0);
  EXPECT_EQ(level->LevelNr(), 0);
  EXPECT_FLOAT_EQ(level->transform().Position().y, 17 + half + 4);
  Line* second = world->Lines()[1];
  EXPECT_TRUE(second->InUse());
  EXPECT_FLOAT_EQ(second->transform().Position().y, 17 + 2 * half + 8);
  EXPECT_FLOAT_EQ(world->LastLineY(), 17 + 2 * half + 8);
  EXPECT_EQ(world->NextLevelNr(), 1);
  EXPECT_TRUE(world->Ingame());
}

TEST_F(WorldStreamingTest, FirstLineHoleIsWideWithoutPortals) {
  MakeWorld();
  Line* probe = world->Lines()[0];
  probe->SetHoleScale(1);
  const auto narrow = probe->GetHolePoints();
  StartPlay();
  const auto wide = world->Lines()[0]->GetHolePoints();
  EXPECT_NEAR(wide[1].x - wide[0].x, 2 * (narrow[1].x - narrow[0].x), 1e-3);
}

TEST_F(WorldStreamingTest, BuildsOneLevelPerFrameUntilTheLastLineIsAHundredUnitsAhead) {
  MakeWorld();
  StartPlay();
  size_t levels = world->InstantiatedLevels().size();
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    const size_t now = world->InstantiatedLevels().size();
    EXPECT_LE(now, levels + 1) << frame;
    levels = now;
  }
  const float c = CameraY();
  EXPECT_GE(world->LastLineY() - c, 100);
  // The line above the last level was placed when the last line was still under a hundred ahead.
  const Level* top = world->InstantiatedLevels().back();
  EXPECT_LT(top->transform().Position().y - top->ActualHalfHeightPlayArea() - 4 - c, 100);
  const int built = world->NextLevelNr();
  Step(5);
  EXPECT_EQ(world->NextLevelNr(), built);
}

TEST_F(WorldStreamingTest, LinesSwitchOnFifteenAheadAndReturnToThePoolFourteenBehind) {
  MakeWorld();
  StartPlay();
  Step(30);
  Line* line = world->Lines()[3];
  ASSERT_TRUE(line->InUse());
  const float y = line->transform().Position().y;

  CameraTo(y - 15.2f);
  EXPECT_FALSE(line->gameObject().ActiveSelf());
  CameraTo(y - 14.9f);
  EXPECT_TRUE(line->gameObject().ActiveSelf());

  CameraTo(y + 13.9f);
  EXPECT_TRUE(line->InUse());
  CameraTo(y + 14.1f);
  // Back in the pool, and the first free line is what the next build takes.
  EXPECT_TRUE(!line->InUse() || line->transform().Position().y > y + 50);
}

TEST_F(WorldStreamingTest, LevelActivatesWhenItsBottomComesTenAboveTheCamera) {
  MakeWorld();
  StartPlay();
  Step(30);
  Level* level = world->InstantiatedLevels()[4];
  const float bottom = level->transform().Position().y - level->FullHalfHeightPlayArea();
  CameraTo(bottom - 10.2f);
  EXPECT_FALSE(level->gameObject().ActiveSelf());
  CameraTo(bottom - 9.9f);
  EXPECT_TRUE(level->gameObject().ActiveSelf());
}

TEST_F(WorldStreamingTest, EarlyLevelActivatesEighteenAboveTheCamera) {
  MakeWorld({{0, {"Level_HelloDraft"}}});
  StartPlay();
  Step(30);
  Level* level = world->InstantiatedLevels()[4];
  ASSERT_TRUE(level->SpawnEarly());
  const float bottom = level->transform().Position().y - level->FullHalfHeightPlayArea();
  CameraTo(bottom - 18.2f);
  EXPECT_FALSE(level->gameObject().ActiveSelf());
  CameraTo(bottom - 17.9f);
  EXPECT_TRUE(level->gameObject().ActiveSelf());
}

TEST_F(WorldStreamingTest, LongSwimReusesPooledLinesAndRetiresPassedLevels) {
  MakeWorld();
  StartPlay();
  for (int i = 0; i < 60; ++i) {
    run.level = std::min(i, 99);
    CameraTo(CameraY() + 6);
  }
  EXPECT_EQ(world->Lines().size(), 15u);  // lines come back to the pool instead of being made
  EXPECT_GT(world->NextLevelNr(), 20);
  float b = CameraY();
  for (Level* level : world->InstantiatedLevels()) {
    EXPECT_GE(level->transform().Position().y + level->ActualHalfHeightPlayArea() + 3, b - 8);
    EXPECT_FALSE(level->CanBeKilled());
  }
  // Levels the camera left behind have been handed over to remove themselves.
  Step(3);
  size_t alive = 0;
  for (size_t i = 0; i < game->ChildCount(); ++i) alive += game->Child(i)->GetComponent<Level>() ? 1 : 0;
  EXPECT_LT(alive, static_cast<size_t>(world->NextLevelNr()));
}

TEST_F(WorldStreamingTest, PassedLevelsComeBackFromThePoolAsFreshCopies) {
  MakeWorld({{0, {"Level_EasyMid"}}});
  StartPlay();
  std::set<Level*> made;
  int reusedChecked = 0;
  for (int i = 0; i < 80; ++i) {
    run.level = std::min(i, 99);
    CameraTo(CameraY() + 6);
    for (Level* level : world->InstantiatedLevels()) {
      if (!made.insert(level).second && !level->gameObject().ActiveSelf()) {
        // Taken again but not yet reached: nothing of its last pass is left on.
        EXPECT_FALSE(level->CanBeKilled());
        std::vector<LevelSpawner*> spawners;
        level->gameObject().GetComponentsInChildren<LevelSpawner>(spawners, true);
        for (LevelSpawner* s : spawners) EXPECT_FALSE(s->gameObject().ActiveSelf());
        ++reusedChecked;
      }
    }
  }
  ASSERT_GT(world->NextLevelNr(), 30);
  EXPECT_GT(reusedChecked, 0);
  // Far fewer copies than levels built: retired ones are taken again.
  EXPECT_LT(made.size(), static_cast<size_t>(world->NextLevelNr()) / 2);
  size_t copies = 0;
  for (size_t i = 0; i < game->ChildCount(); ++i) copies += game->Child(i)->GetComponent<Level>() ? 1 : 0;
  // The copies seen in use, and those built ahead: as many as can be alive at once of a template
  // that every level names.
  EXPECT_GE(copies, made.size());
  EXPECT_EQ(copies, static_cast<size_t>(World::LevelsAliveAtOnce));
}

TEST_F(WorldStreamingTest, EveryPickOfALevelIsBuiltAheadAndSetUpOnlyWhenTaken) {
  // Two templates named by the first level only, one of them by the next ones too.
  MakeWorld({{0, {"Level_EasyMid", "Level_EasyCycle"}}, {1, {"Level_EasyCycle"}}});
  StartPlay();
  const auto levelCopies = [&] {
    size_t n = 0;
    for (size_t i = 0; i < game->ChildCount(); ++i) n += game->Child(i)->GetComponent<Level>() ? 1 : 0;
    return n;
  };
  // One copy of the template only level 0 names, as many of the other as can be alive at once.
  const size_t built = levelCopies();
  EXPECT_EQ(built, static_cast<size_t>(1 + World::LevelsAliveAtOnce));
  for (int i = 0; i < 60; ++i) {
    run.level = std::min(i, 99);
    CameraTo(CameraY() + 6);
    // Whatever was picked, it came from the copies built ahead, set up as a new copy.
    for (Level* level : world->InstantiatedLevels()) EXPECT_TRUE(level->Created());
  }
  EXPECT_GT(world->NextLevelNr(), 20);
  EXPECT_EQ(levelCopies(), built);
}

TEST_F(WorldStreamingTest, ALevelIsRetiredThreeUnitsAfterTheViewPassedItsTop) {
  MakeWorld();
  StartPlay();
  Step(20);
  Level* level = world->InstantiatedLevels()[1];
  const float topEdge = level->transform().Position().y + level->ActualHalfHeightPlayArea();
  tw::Ref<Level> ref(level);
  const float half = cam->camera()->OrthographicSize();
  CameraTo(topEdge + 3 + half - 0.1f);
  const auto& list = world->InstantiatedLevels();
  ASSERT_NE(std::find(list.begin(), list.end(), level), list.end());
  EXPECT_FALSE(level->CanBeKilled());
  CameraTo(topEdge + 3 + half + 0.1f);
  EXPECT_TRUE(level->CanBeKilled());
  EXPECT_EQ(std::find(list.begin(), list.end(), level), list.end());
}

TEST_F(WorldStreamingTest, AllLinesInUseMakesANewLine) {
  MakeWorld();
  for (int i = 0; i < 15; ++i) world->GetUnusedLine()->Use(i);
  Line* extra = world->GetUnusedLine();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(world->Lines().size(), 16u);
  EXPECT_EQ(world->Lines().back(), extra);
  world->Reset();
  EXPECT_EQ(world->Lines().size(), 16u);  // the pool never shrinks
  EXPECT_EQ(LinesInUse(), 0);
}

TEST_F(WorldStreamingTest, LineIntoTheNextWorldIsKnownUntilThatWorldStarts) {
  MakeWorld();
  StartPlay();
  EXPECT_EQ(world->NextWorldY(), World::NoNextWorldY);
  float lineInto20 = 0;
  for (int i = 0; i < 400 && world->NextLevelNr() <= 20; ++i) {
    if (world->NextLevelNr() == 20) lineInto20 = world->LastLineY();
    CameraTo(CameraY() + 2);
  }
  ASSERT_GT(world->NextLevelNr(), 20);
  ASSERT_NE(world->NextWorldY(), World::NoNextWorldY);
  // The line above level 19 leads into world 2.
  EXPECT_FLOAT_EQ(world->NextWorldY(), lineInto20);
  run.level = 19;
  Break();
  EXPECT_EQ(world->NextWorldY(), World::NoNextWorldY);
}

TEST_F(WorldStreamingTest, BuildingStopsAfterLevel99AndTheSurfaceIsPlacedOnce) {
  MakeWorld();
  StartPlay();
  for (int i = 0; i < 4000 && world->NextLevelNr() < 100; ++i) {
    run.level = std::max(-1, world->NextLevelNr() - 5);
    CameraTo(CameraY() + 3);
  }
  ASSERT_EQ(world->NextLevelNr(), 100);
  Top* top = world->BackgroundTop();
  ASSERT_TRUE(top->IsActive());
  EXPECT_FLOAT_EQ(top->transform().Position().y, world->LastLineY());
  EXPECT_FLOAT_EQ(top->transform().Position().z, -1);
  EXPECT_EQ(world->InstantiatedLevels().back()->LevelNr(), 99);
  // In play at level 97 the surface above stays on and nothing more is built.
  run.level = 97;
  const float last = world->LastLineY();
  Step(10);
  EXPECT_TRUE(top->IsActive());
  EXPECT_FLOAT_EQ(world->LastLineY(), last);
  EXPECT_EQ(world->NextLevelNr(), 100);
}

TEST_F(WorldStreamingTest, SurfaceBreakClearsTheLinesAndStopsTheFrameWork) {
  MakeWorld();
  StartPlay();
  Step(10);
  run.level = 99;
  Break();
  EXPECT_EQ(LinesInUse(), 0);
  EXPECT_EQ(world->NextWorldY(), World::NoNextWorldY);
  EXPECT_TRUE(world->BackgroundTop()->BreakSurface()->ActiveSelf());
  const int next = world->NextLevelNr();
  const size_t levels = world->InstantiatedLevels().size();
  CameraTo(CameraY() + 500);  // far past every level: at the surface nothing is retired or built
  EXPECT_EQ(world->NextLevelNr(), next);
  EXPECT_EQ(world->InstantiatedLevels().size(), levels);
  // The apex hands the levels below over for removal, far out of view.
  world->OnSurfaceLevelApex();
  EXPECT_TRUE(world->InstantiatedLevels().empty());
}

TEST_F(WorldStreamingTest, ShortcutRebuildsFromTheFirstLineWithTheEmptyLevelNumberedAsTheWorldStart) {
  MakeWorld();
  StartPlay();
  Step(10);
  const float firstY = world->Lines()[0]->transform().Position().y;
  run.level = 39;
  world->OnShortcutTaken(40);
  EXPECT_TRUE(world->Lines()[0]->InUse());
  EXPECT_EQ(LinesInUse(), 2);  // the first line and the one above the empty level
  ASSERT_EQ(world->InstantiatedLevels().size(), 1u);
  const Level* empty = world->InstantiatedLevels()[0];
  EXPECT_EQ(empty->LevelNr(), 40);
  EXPECT_EQ(empty->gameObject().Name(), "Level_Empty");
  EXPECT_FLOAT_EQ(empty->transform().Position().y, firstY + empty->ActualHalfHeightPlayArea() + 4);
  EXPECT_EQ(world->NextLevelNr(), 41);
  Step();
  ASSERT_GE(world->InstantiatedLevels().size(), 2u);
  EXPECT_EQ(world->InstantiatedLevels()[1]->LevelNr(), 41);
  EXPECT_EQ(world->InstantiatedLevels()[1]->gameObject().Name(), "Level_One");
}

TEST_F(WorldStreamingTest, ResetEmptiesTheShaft) {
  MakeWorld();
  StartPlay();
  Step(10);
  world->Reset();
  EXPECT_FALSE(world->Ingame());
  EXPECT_EQ(LinesInUse(), 0);
  EXPECT_TRUE(world->InstantiatedLevels().empty());
  EXPECT_EQ(world->NextWorldY(), World::NoNextWorldY);
  const int next = world->NextLevelNr();
  Step(10);
  EXPECT_EQ(world->NextLevelNr(), next);  // nothing is built out of play
}

}  // namespace
}  // namespace tidewell::testing
