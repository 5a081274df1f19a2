// The world's backdrop: tile sizing and recycling, scenery pieces per world, the surface's moments.
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/line.h"
#include "game/world/background.h"
#include "game/world/level.h"
#include "game/world/mid_layer_scenery.h"
#include "game/world/top.h"
#include "tests/game/world/world_fixture.h"

namespace tidewell::testing {
namespace {

// Runs the world's backdrop on the shared game field: three background tiles, three scenery pieces
// per template and the surface. MakeWorld comes first, as it builds the world and runs the frame
// that sizes and places the tiles; StartPlay then sets level -1 and opens play. Tests write the
// run's level by hand and move the camera through the player, and the world picks both up in its
// frame update, so a Step has to follow before anything is checked. Breaks, game over and re-entry
// are direct calls instead.
class WorldBackdropTest : public WorldFixture {
 protected:
  int PiecesInUse() const {
    int n = 0;
    for (MidLayerScenery* m : world->Mids()) n += m->InUse() ? 1 : 0;
    return n;
  }
};

TEST_F(WorldBackdropTest, TilesAreSquaresAsWideAsTheDesignAndStackFromTheViewBottom) {
  MakeWorld();
  const float width = cam->AspectAdjustedDesignSize().x;
  // The pitch is the width cut down to hundredths, so neighbouring tiles overlap by less than 0.01
  // and never leave a gap: a width of 10.128 gives a pitch of 10.12.
  EXPECT_FLOAT_EQ(world->BackgroundSize(), std::floor(width * 100) / 100);
  ASSERT_EQ(world->Backgrounds().size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    const Background* b = world->Backgrounds()[k];
    EXPECT_NEAR(b->GetBounds().Width(), width, 1e-3);
    // Placed with the layer at the origin; the layer has since followed the camera's first move.
    const float layerY = world->BackgroundLayer()->transform().Position().y;
    EXPECT_NEAR(b->transform().Position().y - layerY, world->StartCamMinY() + k * world->BackgroundSize(),
                1e-4);
  }
  // The rig starts at the origin: the view's bottom edge on the first frame.
  EXPECT_NEAR(world->StartCamMinY(), -cam->OrthoSize().min, 1e-4);
}

TEST_F(WorldBackdropTest, TheTileLeftBelowMovesAboveTheOthers) {
  MakeWorld();
  StartPlay();
  Background* first = world->Backgrounds()[0];
  // Read before the climb, because afterwards the same tile stands above the others.
  const float firstTop = first->GetBounds().yMax;
  const float half = cam->camera()->OrthographicSize();
  // The background layer follows part of the camera's rise, so climb until the view bottom passes.
  for (int i = 0; i < 800 && world->Backgrounds()[0] == first; ++i) CameraTo(CameraY() + 0.25f);
  ASSERT_NE(world->Backgrounds()[0], first);
  EXPECT_EQ(world->Backgrounds().back(), first);
  // The tile rose with its layer during the climb, so its top was higher than firstTop when it was
  // passed. The starting value is therefore a lower bound, with one unit of slack.
  EXPECT_GT(CameraY() - half, firstTop - 1);
  // The three tiles stay one pitch apart, bottom to top.
  for (size_t k = 1; k < 3; ++k)
    EXPECT_NEAR(world->Backgrounds()[k]->transform().Position().y -
                    world->Backgrounds()[k - 1]->transform().Position().y,
                world->BackgroundSize(), 1e-3);
}

TEST_F(WorldBackdropTest, ThreeScenePiecesPerTemplateShowTheCurrentWorld) {
  MakeWorld();
  WorldManager* wm = WorldManager::Instance();
  for (int w = 1; w <= 5; ++w) {
    const auto& pieces = world->SceneryOf(wm->World(w).scenery);
    ASSERT_EQ(pieces.size(), 3u) << w;
    for (MidLayerScenery* m : pieces) EXPECT_FALSE(m->gameObject().ActiveSelf());
  }
  // This compares pointers, so the current pieces have to be the very copies held for world 1's
  // template, in the same order.
  EXPECT_EQ(world->Mids(), world->SceneryOf(wm->World(1).scenery));
}

TEST_F(WorldBackdropTest, PiecesArePlacedFromLevelZeroButNotInTheLastThreeLevelsOfAWorld) {
  MakeWorld();
  StartPlay();
  Step(3);
  EXPECT_EQ(PiecesInUse(), 0);  // level -1: none yet
  run.level = 0;
  Step();
  EXPECT_EQ(PiecesInUse(), 1);
  MidLayerScenery* placed = nullptr;
  for (MidLayerScenery* m : world->Mids()) placed = m->InUse() ? m : placed;
  // A new piece goes 6 units above the view's top edge, the same margin that a piece has to pass
  // below the view before it is freed.
  EXPECT_NEAR(placed->transform().Position().y, cam->camera()->ViewRect().yMax + 6, 1e-3);

  world->Reset();
  for (MidLayerScenery* m : world->Mids()) EXPECT_FALSE(m->InUse()) << "hidden by the reset's world refresh";
  StartPlay();
  run.level = 17;  // three levels before world 2
  Step(3);
  EXPECT_EQ(PiecesInUse(), 0);
  // The edge of the rule: 17 is 3 levels short of world 2 at level 20 and places nothing, while 16
  // is 4 short and does.
  run.level = 16;
  Step();
  EXPECT_EQ(PiecesInUse(), 1);
}

TEST_F(WorldBackdropTest, PiecesLeftBelowAreFreedAndAtMostThreeAreShown) {
  MakeWorld();
  StartPlay();
  run.level = 0;
  for (int i = 0; i < 400; ++i) {
    CameraTo(CameraY() + 0.5f);
    ASSERT_LE(PiecesInUse(), 3);
  }
  const float b = cam->camera()->ViewRect().yMin;
  for (MidLayerScenery* m : world->Mids()) {
    if (!m->InUse()) continue;
    // A piece up to 6 units under the view's bottom edge may stay: with the edge at 100, one at 94
    // is kept and one at 93.9 has to be free.
    EXPECT_GE(m->transform().Position().y + 6, b);
  }
}

TEST_F(WorldBackdropTest, ANewWorldSwitchesThePiecesAndTheTileImage) {
  MakeWorld();
  StartPlay();
  run.level = 0;
  Step(2);
  // This has to be a copy of the list, since the world's own list holds the next world's pieces
  // after the break.
  const std::vector<MidLayerScenery*> oldPieces = world->Mids();
  ASSERT_EQ(PiecesInUse(), 1);
  // Break raises the level to 20, the first of world 2, before it tells the world.
  run.level = 19;
  Break();
  for (MidLayerScenery* m : oldPieces) EXPECT_FALSE(m->InUse());
  WorldManager* wm = WorldManager::Instance();
  EXPECT_EQ(world->Mids(), world->SceneryOf(wm->World(2).scenery));
  for (Background* b : world->Backgrounds())
    EXPECT_EQ(b->Sprite()->GetSprite(), &tw::Sprite::Get("bg_world2"));
}

TEST_F(WorldBackdropTest, GameOverFadesEveryTileAndResetHidesTheOverlay) {
  MakeWorld();
  world->OnGameOver();
  Step(40);
  for (Background* b : world->Backgrounds()) {
    EXPECT_TRUE(b->GameOverSprite()->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(b->GameOverSprite()->GetColor().a, 1);
  }
  world->Reset();
  for (Background* b : world->Backgrounds()) EXPECT_FALSE(b->GameOverSprite()->gameObject().ActiveSelf());
}

TEST_F(WorldBackdropTest, ReentryLaysTheBackdropOutAgainNearTheOriginAndKeepsTheSurfaceOnScreen) {
  MakeWorld();
  StartPlay();
  Step(5);
  // Stand in for the end of a loop: the surface placed above, the camera near it.
  world->BackgroundTop()->Activate(tw::Vec3{0.5f, 300, -1});
  world->BackgroundLayer()->transform().SetPosition(tw::Vec3{0.3f, 120, 0});
  world->MidLayer()->transform().SetPosition(tw::Vec3{-0.2f, 80, 0});
  run.level = 100;
  CameraTo(302);
  const tw::Vec3 screenBefore =
      cam->camera()->WorldToScreenPoint(world->BackgroundTop()->transform().Position());

  // The world gets its notice before the camera turns, and the level is already -2 when the layout
  // runs. The screen point has to be taken ahead of all this, because the camera's move changes
  // where the same world point appears.
  world->OnSurfaceLevelReenterBefore();
  cam->OnSurfaceLevelReenter();  // the run controller turns the camera first
  run.level = -2;
  world->OnSurfaceLevelReenter(tw::Vec3{1.25f, 0, 0});

  EXPECT_EQ(world->NextLevelNr(), -1);
  const tw::Vec3 bg = world->BackgroundLayer()->transform().Position();
  const tw::Vec3 mid = world->MidLayer()->transform().Position();
  // Sideways offsets are mirrored, 0.3 to -0.3 and -0.2 to 0.2, while the heights of 120 and 80
  // start again from 0.
  EXPECT_FLOAT_EQ(bg.x, -0.3f);
  EXPECT_FLOAT_EQ(bg.y, 0);
  EXPECT_FLOAT_EQ(mid.x, 0.2f);
  EXPECT_FLOAT_EQ(mid.y, 0);
  for (size_t k = 0; k < 3; ++k)
    EXPECT_NEAR(world->Backgrounds()[k]->transform().LocalPosition().y, k * world->BackgroundSize(), 1e-4);
  Top* top = world->BackgroundTop();
  const tw::Vec3 screenAfter = cam->camera()->WorldToScreenPoint(top->transform().Position());
  // The surface gets a new place and angle in the world but has to stay on the same screen point,
  // so that the jump back to the origin does not show.
  EXPECT_NEAR(screenAfter.x, screenBefore.x, 1e-2);
  EXPECT_NEAR(screenAfter.y, screenBefore.y, 1e-2);
  // Rounding can put a half turn near 180 or near -180, so only the size of the angle is compared.
  EXPECT_NEAR(std::fabs(tw::math::WrapAngle(top->transform().Angle())), 180, 1e-3);
  EXPECT_TRUE(top->ReentrySplash()->ActiveSelf());
  EXPECT_FLOAT_EQ(top->ReentrySplash()->transform().Position().x, 1.25f);
  // Nothing is built before the next start of play.
  Step(5);
  EXPECT_TRUE(world->InstantiatedLevels().empty());
}

TEST_F(WorldBackdropTest, TheSurfaceLeftBehindGoesOnceTheNextLoopReachesLevelOne) {
  MakeWorld();
  // Switched on by hand, since a new world starts with the surface off and the last check would
  // then pass without anything being removed.
  world->BackgroundTop()->Activate(tw::Vec3{0, 0, -1});
  StartPlay();
  run.level = 0;
  Step(2);
  EXPECT_TRUE(world->BackgroundTop()->IsActive());
  run.level = 1;
  Step();
  EXPECT_FALSE(world->BackgroundTop()->IsActive());
}

}  // namespace
}  // namespace tidewell::testing
