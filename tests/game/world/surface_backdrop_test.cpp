// The backdrop pieces on their own: parallax layers, scenery frames, tile fades and the surface.
#include <set>

#include "engine/render/sprite_renderer.h"
#include "game/world/background.h"
#include "game/world/mid_layer_scenery.h"
#include "game/world/top.h"
#include "tests/game/world/world_fixture.h"

namespace tidewell::testing {
namespace {

// Drives single backdrop pieces without a world around them: a parallax layer, scenery copies, a
// background tile and the surface. Time moves only through Step and CameraTo, so a test changes
// the player or a piece, runs frames and compares positions, colours or active flags with known
// values. MakeCamera has to run before MakeLayer, which hands the rig pointer to the new layer.
// The scenery and tile tests need no camera.
class SurfaceBackdropTest : public CameraFixture {
 protected:
  ParallaxLayer* MakeLayer(tw::Vec2 parallax) {
    auto* layer = tw::GameObject::Create("Layer")->AddComponent<ParallaxLayer>();
    layer->SetCamera(rig);
    layer->SetParallax(parallax);
    layer->gameObject().SetActive(false);
    layer->gameObject().SetActive(true);  // anchors with the factor set
    return layer;
  }
};

TEST_F(SurfaceBackdropTest, LayerMovesAgainstTheCameraByItsFactor) {
  MakeCamera();
  ParallaxLayer* layer = MakeLayer({0, 0.5f});
  const tw::Vec3 start = layer->transform().Position();
  const float camStart = rig->transform().Position().y;
  player->transform().Translate(tw::Vec3{3, 4, 0});
  Step();
  const float rose = rig->transform().Position().y - camStart;
  // The player rose 4 units. Asking for more than 3.9 of them makes sure the factor is measured on
  // a real camera move.
  ASSERT_GT(rose, 3.9f);
  ASSERT_NE(rig->transform().Position().x, 0);  // the camera went sideways too
  const tw::Vec3 now = layer->transform().Position();
  EXPECT_NEAR(now.y - start.y, -0.5f * rose, 1e-4);
  EXPECT_FLOAT_EQ(now.x, start.x);
}

TEST_F(SurfaceBackdropTest, LayerDoesNotJumpAfterItWasStopped) {
  MakeCamera();
  ParallaxLayer* layer = MakeLayer({0, 0.5f});
  layer->Deactivate();
  player->transform().Translate(tw::Vec3{0, 30, 0});
  Step();
  const tw::Vec3 stopped = layer->transform().Position();
  EXPECT_EQ(stopped, tw::Vec3(0, 0, 0));
  // Activation has to take the camera's present height as the new reference. Against the old one,
  // the rise of 30 would shift the layer by -15. The later rise of 2 then gives -1.
  layer->ResetAndActivate();
  Step();
  EXPECT_EQ(layer->transform().Position(), stopped);
  player->transform().Translate(tw::Vec3{0, 2, 0});
  Step();
  EXPECT_NEAR(layer->transform().Position().y, -1, 1e-4);
}

TEST_F(SurfaceBackdropTest, SceneryShowsOneOfSixtyFramesPerSecondOfClipFrozen) {
  for (int w = 1; w <= 5; ++w) {
    const tw::Prefab& tmpl = tw::Prefab::Get("Scenery/Scenery_World" + std::to_string(w));
    auto* piece = tmpl.Instantiate()->GetComponent<MidLayerScenery>();
    ASSERT_NE(piece, nullptr) << w;
    EXPECT_FLOAT_EQ(piece->Length(), 1) << w;
    EXPECT_EQ(piece->FrameCount(), 60) << w;
    std::set<int> seen;
    int repeats = 0, last = -1;
    for (int i = 0; i < 200; ++i) {
      piece->Activate(3.5f);
      EXPECT_TRUE(piece->InUse());
      ASSERT_GE(piece->ShownFrame(), 0);
      ASSERT_LT(piece->ShownFrame(), 60);
      repeats += piece->ShownFrame() == last ? 1 : 0;
      last = piece->ShownFrame();
      seen.insert(piece->ShownFrame());
    }
    // An even pick from 60 frames leaves about 2 of them unseen after 200 draws and repeats the
    // previous one about 3 times, so both bounds leave plenty of room for chance.
    EXPECT_GT(seen.size(), 50u) << w;
    EXPECT_LT(repeats, 20) << w;
    EXPECT_FLOAT_EQ(piece->transform().Position().y, 3.5f);
    // The frame holds still while time passes.
    Step();
    // Read after one step, so that whatever the first frame sets is already part of the reference
    // value.
    tw::Vec3 before = piece->gameObject().Child(0)->transform().LocalPosition();
    Step(30);
    EXPECT_EQ(piece->gameObject().Child(0)->transform().LocalPosition(), before) << w;
    piece->Deactivate();
    EXPECT_FALSE(piece->InUse());
    EXPECT_FALSE(piece->gameObject().ActiveSelf());
  }
}

TEST_F(SurfaceBackdropTest, GameOverFadeStartsAgainFromTransparent) {
  auto* tile = tw::Prefab::Get("Prefabs/Background").Instantiate()->GetComponent<Background>();
  ASSERT_NE(tile, nullptr);
  tile->StartGameOverFade();
  // 40 frames are two thirds of a second, longer than the half-second fade.
  Step(40);
  ASSERT_FLOAT_EQ(tile->GameOverSprite()->GetColor().a, 1);
  // The overlay is opaque at this point. Alpha has to drop to 0 within the call itself, since no
  // frame runs before the check.
  tile->StartGameOverFade();
  EXPECT_FLOAT_EQ(tile->GameOverSprite()->GetColor().a, 0);
  Step(15);  // a quarter second of half a second, linear
  EXPECT_NEAR(tile->GameOverSprite()->GetColor().a, 0.5f, 0.05f);
  // This reset falls in the middle of a fade. The 40 frames after it show that no leftover fade
  // switches the overlay on again.
  tile->Reset();
  EXPECT_FALSE(tile->GameOverSprite()->gameObject().ActiveSelf());
  Step(40);
  EXPECT_FALSE(tile->GameOverSprite()->gameObject().ActiveSelf());
}

TEST_F(SurfaceBackdropTest, SurfaceStartsItsLayersWithinSixUnitsAndActivateStopsThem) {
  MakeCamera();
  tw::GameObject* g = tw::Prefab::Get("Prefabs/Top").Instantiate();
  Top* top = g->GetComponent<Top>();
  ASSERT_NE(top, nullptr);
  top->Activate(tw::Vec3{0, 40, -1});
  EXPECT_FALSE(top->BreakSurface()->ActiveSelf());
  EXPECT_FALSE(top->ReentrySplash()->ActiveSelf());
  auto* sky = g->FindChild("SkyLayer")->GetComponent<ParallaxLayer>();
  const tw::Vec3 skyStart = sky->transform().LocalPosition();
  // With the surface at 40 the layers start at a camera height of 34: 33.9 is 6.1 units below and
  // 34.1 is 5.9.
  CameraTo(33.9f);
  EXPECT_FALSE(top->Parallaxing());
  CameraTo(34.1f);
  Step();  // the surface looks at the camera in its update, before the camera moves
  EXPECT_TRUE(top->Parallaxing());
  EXPECT_TRUE(sky->ActiveParallax());
  CameraTo(38);
  EXPECT_LT(sky->transform().LocalPosition().y, skyStart.y);
  top->OnSurfaceLevelReenterBefore();
  EXPECT_FALSE(sky->ActiveParallax());
  // Placing the surface anew has to undo the shift its layers gathered on the last pass, or it
  // would add up from loop to loop.
  top->Activate(tw::Vec3{0, 80, -1});
  EXPECT_EQ(sky->transform().LocalPosition(), skyStart);
  EXPECT_FALSE(top->Parallaxing());
  top->OnBreakThrough();
  EXPECT_TRUE(top->BreakSurface()->ActiveSelf());
  // Only x comes from the given point: the splash appears at the surface's own height of 80, not
  // at 3.
  top->OnSurfaceLevelReenter(tw::Vec3{-1.5f, 3, 0});
  EXPECT_TRUE(top->ReentrySplash()->ActiveSelf());
  EXPECT_FLOAT_EQ(top->ReentrySplash()->transform().Position().x, -1.5f);
  EXPECT_FLOAT_EQ(top->ReentrySplash()->transform().Position().y, 80);
  top->Deactivate();
  EXPECT_FALSE(top->IsActive());
}

}  // namespace
}  // namespace tidewell::testing
