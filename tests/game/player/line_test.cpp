// The line template's behaviour: hole scale, tilt, use, the break's effects by state, reset, colours.
#include "game/player/line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/anim_components.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_components.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_components.h"
#include "game/flow/game_components.h"
#include "game/player/line_light_mask.h"
#include "game/player/line_side.h"
#include "game/world/register_line_level.h"
#include "game/world/world_manager.h"

namespace {

using tidewell::Line;
using State = Line::BreakState;

constexpr float kEps = 1e-4f;

// Drives the real line template through its public calls and reads the results back from its
// parts, found by path, so the names in the template matter as much as the code. SetUp registers
// the component types, builds the line under a root object, then resets it and switches it on.
// From there the tests shape the hole, use the line, break it and reset it again, since one line
// object serves many times. Expected values build on the template's hole, 1.6 wide with its middle
// at the line's origin.
class LineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::RegisterRenderComponents();
    tw::RegisterPhysicsComponents();
    tw::RegisterAnimComponents();
    tidewell::RegisterLineAndLevelComponents();
    root = tw::GameObject::Create("World");
    obj = tw::Prefab::Get("Prefabs/Line").Instantiate(root);
    line = obj->GetComponent<Line>();
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // the line without checking it again.
    ASSERT_NE(line, nullptr);
    // As the world takes a line: reset, placed, switched on.
    line->Reset();
    obj->SetActive(true);
  }

  tw::GameObject* Part(const char* path) const {
    tw::GameObject* g = obj->FindChild(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  // Reads the part's own switch and ignores its parents, so a part can count as on below a parent
  // that is off.
  bool On(const char* path) const { return Part(path)->ActiveSelf(); }
  tw::SpriteRenderer* Sprite(const char* path) const {
    return Part(path)->GetComponent<tw::SpriteRenderer>();
  }
  tidewell::LineSide* Side(const char* name) const {
    return Part((std::string("Animation/") + name).c_str())->GetComponent<tidewell::LineSide>();
  }
  tidewell::LineLightMask* Mask() const {
    return Part("Animation/Hole/Scale/Masks/Mask")->GetComponent<tidewell::LineLightMask>();
  }
  // The x scale of this part is the hole's width, and its x position moves when a graze widens the
  // hole to one side.
  tw::Transform& Scaler() const { return Part("Animation/Hole/Scale")->transform(); }

  tw::Runtime rt;
  tw::GameObject* root = nullptr;
  tw::GameObject* obj = nullptr;
  Line* line = nullptr;
};

TEST_F(LineTest, TemplateHoleIsMeasuredAndItsEndsReadLeftFirst) {
  EXPECT_NEAR(line->StdHoleScalerWidth(), 1.6f, kEps);
  EXPECT_NEAR(line->StdHoleScalerLocalScale().x, 1.6f, kEps);
  auto holes = line->GetHolePoints();
  EXPECT_NEAR(holes[0].x, -0.8f, kEps);
  EXPECT_NEAR(holes[1].x, 0.8f, kEps);
  EXPECT_FALSE(line->InUse());
  EXPECT_FALSE(line->Broken());
  EXPECT_EQ(obj->Tag(), "Line");
}

// The scale is a factor on the template's width, not a width: 1.25 gives 1.6 x 1.25 = 2.0, so the
// ends and the sides lie at -1 and 1.
TEST_F(LineTest, SetHoleScaleWidensTheHoleAndMovesTheSides) {
  const struct {
    float scale, holeHalf, sideX;
  } cases[] = {{1, 0.8f, 0.8f}, {2, 1.6f, 1.6f}, {0.5f, 0.4f, 0.4f}, {1.25f, 1.0f, 1.0f}};
  for (const auto& c : cases) {
    // Starts each case from the template instead of the previous width. It also switches the line
    // off, and the hole can still be measured then.
    line->Reset();
    line->SetHoleScale(c.scale);
    EXPECT_NEAR(Scaler().LocalScale().x, 1.6f * c.scale, kEps) << c.scale;
    auto holes = line->GetHolePoints();
    EXPECT_NEAR(holes[0].x, -c.holeHalf, kEps) << c.scale;
    EXPECT_NEAR(holes[1].x, c.holeHalf, kEps) << c.scale;
    EXPECT_NEAR(Side("Left")->transform().LocalPosition().x, -c.sideX, kEps) << c.scale;
    EXPECT_NEAR(Side("Right")->transform().LocalPosition().x, c.sideX, kEps) << c.scale;
  }
}

TEST_F(LineTest, OffsetAndTiltMoveTheHoleEndsAndKeepTheHoleLightUpright) {
  line->SetHoleX(1.5f);
  line->SetAngle(30);
  auto holes = line->GetHolePoints();
  // The hole turns about its own middle at x 1.5. With half the width 0.8, 30 degrees give 0.693
  // across and 0.4 up, so the ends are about (0.807, -0.4) and (2.193, 0.4).
  const float c = std::cos(30 * tw::Deg2Rad) * 0.8f, s = std::sin(30 * tw::Deg2Rad) * 0.8f;
  EXPECT_NEAR(holes[0].x, 1.5f - c, kEps);
  EXPECT_NEAR(holes[0].y, -s, kEps);
  EXPECT_NEAR(holes[1].x, 1.5f + c, kEps);
  EXPECT_NEAR(holes[1].y, s, kEps);
  // This is the world angle: the light has to be turned back against the line's tilt to stay at 0.
  EXPECT_NEAR(Part("Animation/Hole/Light")->transform().Angle(), 0, kEps);
  // The offset is an absolute place, so the object ends at -2 and not at 1.5 - 2 = -0.5.
  line->SetHoleOffsetX(-2);
  EXPECT_NEAR(obj->transform().LocalPosition().x, -2, kEps);
}

TEST_F(LineTest, UseMarksInUseAndOnlyTheSurfaceLineLosesItsLight) {
  line->Use(37);
  EXPECT_TRUE(line->InUse());
  EXPECT_TRUE(Sprite("Animation/Light")->Enabled());
  line->Reset();
  // The argument is the level, and 100 is the one that puts the light out. The reset below has to
  // bring it back, or the line's next use would start dark.
  line->Use(100);
  EXPECT_TRUE(line->InUse());
  EXPECT_FALSE(Sprite("Animation/Light")->Enabled());
  line->Reset();
  EXPECT_TRUE(Sprite("Animation/Light")->Enabled());
  EXPECT_FALSE(line->InUse());
}

// The last five flags of a row are the expected switches of the effect objects, in the order they
// are checked below. Warping keeps the perfect and the point effect off and shows the shards in
// each state, even for a perfect break, which has none otherwise.
TEST_F(LineTest, BreakEffectsByStateAndWarping) {
  const struct {
    State state;
    bool warping;
    bool perfect, point, grazePoint, shards, graze;
  } cases[] = {
      {State::Perfect, false, true, false, false, false, false},
      {State::Standard, false, false, true, false, true, false},
      {State::GrazeLeft, false, false, false, true, true, true},
      {State::GrazeRight, false, false, false, true, true, true},
      {State::Perfect, true, false, false, false, true, false},
      {State::Standard, true, false, false, false, true, false},
      {State::GrazeLeft, true, false, false, true, true, true},
      {State::GrazeRight, true, false, false, false, true, true},
  };
  for (const auto& c : cases) {
    line->Reset();
    // Reset leaves the line switched off, so it is switched on again before the break, as in
    // SetUp.
    obj->SetActive(true);
    line->OnBreak(c.state, {0.1f, 0}, 12, c.warping);
    const auto msg = ::testing::Message()
                     << "state " << static_cast<int>(c.state) << " warping " << c.warping;
    EXPECT_TRUE(line->Broken()) << msg;
    EXPECT_TRUE(On("Animation/Break")) << msg;
    EXPECT_EQ(On("Animation/Break/Perfect"), c.perfect) << msg;
    EXPECT_EQ(On("Animation/Break/Standard/Point"), c.point) << msg;
    EXPECT_EQ(On("Animation/Break/Standard/GrazePoint"), c.grazePoint) << msg;
    EXPECT_EQ(On("Animation/Break/Standard/Shards"), c.shards) << msg;
    EXPECT_EQ(On("Animation/Break/Standard/Graze"), c.graze) << msg;
    EXPECT_FALSE(Sprite("Animation/Hole/Scale/Sprite")->Enabled()) << msg;
    // The hole light opens: lights and its animation stop, the glow spot stays.
    EXPECT_FALSE(Sprite("Animation/Hole/Light/Light1")->Enabled()) << msg;
    EXPECT_FALSE(Sprite("Animation/Hole/Light/Light2")->Enabled()) << msg;
    EXPECT_FALSE(On("Animation/Hole/Light/Particle System")) << msg;
    EXPECT_TRUE(Sprite("Animation/Hole/Light/Open")->Enabled()) << msg;
  }
}

// A graze adds the side's break-off width w to the hole on that side and leaves the other end in
// place. The middle therefore moves by w / 2, and the break effects move with it. With w = 0.4 a
// left graze takes the ends from -0.8 and 0.8 to -1.2 and 0.8, with the middle at -0.2.
TEST_F(LineTest, GrazeBreaksOffTheTouchedSideAndWidensTheHoleTowardsIt) {
  const float w = Side("Left")->BreakOffWidth();
  // With a width near zero the checks below would pass even if the hole never widened.
  ASSERT_GT(w, 0.1f);
  line->OnBreak(State::GrazeLeft, {-0.7f, 0}, 5, false);
  EXPECT_FALSE(Sprite("Animation/Left/Broken")->Enabled());
  EXPECT_TRUE(On("Animation/Left/Broken Particle"));
  EXPECT_TRUE(Sprite("Animation/Right/Broken")->Enabled());
  EXPECT_FALSE(On("Animation/Right/Broken Particle"));
  auto holes = line->GetHolePoints();
  EXPECT_NEAR(holes[0].x, -0.8f - w, kEps);
  EXPECT_NEAR(holes[1].x, 0.8f, kEps);
  EXPECT_NEAR(Part("Animation/Break")->transform().LocalPosition().x, -w / 2, kEps);

  line->Reset();
  // The break-off width is not scaled with the hole: at scale 2 the right end goes from 1.6 to 1.6
  // + w, not to 1.6 + 2w.
  line->SetHoleScale(2);
  line->OnBreak(State::GrazeRight, {1.5f, 0}, 5, false);
  holes = line->GetHolePoints();
  EXPECT_NEAR(holes[0].x, -1.6f, kEps);
  EXPECT_NEAR(holes[1].x, 1.6f + w, kEps);
  EXPECT_FALSE(Sprite("Animation/Right/Broken")->Enabled());
}

TEST_F(LineTest, MarkerFollowsTheBreakPointAndShardsFaceItsSide) {
  auto* shards = Part("Animation/Break/Standard/Shards")->GetComponent<tw::ParticleSystem>();
  // Read before the break, which multiplies this size by the hole's widening.
  const float stdSizeX = shards->startSizeMultiplier.x;
  // A graze left of the hole's middle mirrors the shards; the hole widened to 2.0 of 1.6.
  line->SetHoleX(2);
  line->OnBreak(State::GrazeLeft, {2 - 0.75f, 0}, 5, false);
  const float w = Side("Left")->BreakOffWidth();
  const float markerX = Part("Animation/Break/Standard/GrazePoint")->transform().LocalPosition().x;
  // The break point is 0.75 left of the hole's old middle and the effects' parent has moved left
  // by w / 2, so the local position is -0.75 + w / 2. For w = 0.4 that is -0.55.
  EXPECT_NEAR(markerX, -0.75f + w / 2, kEps);  // relative to the moved break effects
  EXPECT_NEAR(shards->transform().LocalScale().x, -1, kEps);
  EXPECT_NEAR(shards->startSizeMultiplier.x, stdSizeX * (1.6f + w) / 1.6f, kEps);

  line->Reset();
  line->SetHoleX(0);  // a reset keeps the line where it was placed
  // A standard break does not widen the hole, so the effects' parent stays put and the marker's
  // local x is the break point itself. The shards must also have lost the mirroring and the size
  // of the graze before.
  line->OnBreak(State::Standard, {0.3f, 0}, 5, false);
  EXPECT_NEAR(Part("Animation/Break/Standard/Point")->transform().LocalPosition().x, 0.3f, kEps);
  EXPECT_NEAR(shards->transform().LocalScale().x, 1, kEps);
  EXPECT_NEAR(shards->startSizeMultiplier.x, stdSizeX, kEps);
}

// At level 101 even a perfect break shows no effect, so the level takes precedence over the break
// state.
TEST_F(LineTest, TheLineUnderTheSurfaceJustGoesAway) {
  line->OnBreak(State::Perfect, {0, 0}, 101, false);
  EXPECT_TRUE(line->Broken());
  EXPECT_FALSE(On("Animation/Left"));
  EXPECT_FALSE(On("Animation/Right"));
  EXPECT_FALSE(On("Animation/Hole/Light"));
  EXPECT_FALSE(On("Animation/Break"));
  EXPECT_FALSE(Sprite("Animation/Hole/Scale/Sprite")->Enabled());
}

TEST_F(LineTest, MasksLeanWithTheAngleReadBackFromTheRotation) {
  auto* maskObj = Part("Animation/Hole/Scale/Masks/Mask");
  const tw::Vec3 ws = maskObj->transform().LossyScale();
  // The skew applies in the mask's own space, so the tangent of the tilt is converted by the ratio
  // of its world height scale to its width scale. A change in the hole's width would change that
  // ratio, which is why the break below is a standard one and not a graze.
  const float expected = std::tan(-20 * tw::Deg2Rad) * ws.y / ws.x;
  line->SetAngle(-20);
  EXPECT_NEAR(Mask()->HorizontalSkew(), expected, kEps);
  // The light mask has to hand its value on to the sprite mask on the same object, so both are
  // read.
  EXPECT_NEAR(maskObj->GetComponent<tw::SpriteMask>()->HorizontalSkew(), expected, kEps);
  line->OnBreak(State::Standard, {0.2f, 0}, 9, false);
  // Read back as 340 degrees: the same tangent.
  EXPECT_NEAR(Mask()->HorizontalSkew(), expected, kEps);
  line->Reset();
  EXPECT_NEAR(Mask()->HorizontalSkew(), 0, kEps);
}

// Changes the place, width, tilt, use and break state first, so that a value Reset forgets shows
// up. A right graze is used because it also shifts the hole's scaler and breaks off a side.
TEST_F(LineTest, ResetRestoresTheTemplateAfterABreak) {
  line->SetHoleX(1);
  line->SetHoleScale(1.5f);
  line->SetAngle(12);
  line->Use(40);
  line->OnBreak(State::GrazeRight, {1.6f, 0.1f}, 41, false);
  line->Reset();
  EXPECT_FALSE(obj->ActiveSelf());
  EXPECT_FALSE(line->InUse());
  EXPECT_FALSE(line->Broken());
  EXPECT_NEAR(obj->transform().LocalAngle(), 0, kEps);
  EXPECT_NEAR(Part("Animation/Hole/Light")->transform().LocalAngle(), 0, kEps);
  EXPECT_NEAR(Scaler().LocalScale().x, 1.6f, kEps);
  EXPECT_NEAR(Scaler().LocalPosition().x, 0, kEps);
  EXPECT_NEAR(Side("Left")->transform().LocalPosition().x, -0.8f, kEps);
  EXPECT_NEAR(Side("Right")->transform().LocalPosition().x, 0.8f, kEps);
  EXPECT_TRUE(Sprite("Animation/Right/Broken")->Enabled());
  EXPECT_FALSE(On("Animation/Right/Broken Particle"));
  EXPECT_FALSE(On("Animation/Break"));
  EXPECT_TRUE(Sprite("Animation/Hole/Scale/Sprite")->Enabled());
  EXPECT_TRUE(On("Animation/Hole/Light"));
  EXPECT_TRUE(Sprite("Animation/Hole/Light/Light1")->Enabled());
  EXPECT_TRUE(On("Animation/Hole/Light/Particle System"));
  // The hole is back where the x offset put it, template-wide.
  auto holes = line->GetHolePoints();
  // The line stays at x 1, so the ends are 0.2 and 1.8, and their difference is compared with the
  // template's width.
  EXPECT_NEAR(holes[1].x - holes[0].x, 1.6f, kEps);
}

// Adds the world manager, which the line's colours come from, by loading the start-up scene. The
// order matters: component types are registered and the scene loader is set before the scene is
// loaded, and the base SetUp builds the line last, with the services already in place.
class LineColoursTest : public LineTest {
 protected:
  void SetUp() override {
    tw::RegisterUiComponents();  // the start-up scene holds the service screens' canvas
    tidewell::RegisterGameComponents();
    rt.SetSceneLoader([](tw::Runtime&, const std::string& n) {
      tw::Prefab::BuildScene("Scenes/" + n);
      return true;
    });
    rt.LoadSceneNow("PreGame");
    LineTest::SetUp();
  }
};

TEST_F(LineColoursTest, ColoursFollowTheCurrentWorldKeepingEachOwnAlpha) {
  auto* wm = tidewell::WorldManager::Instance();
  ASSERT_NE(wm, nullptr);
  // The template's alphas are noted before the first recolouring. The expected colours below join
  // them to the red, green and blue of the current world.
  const float lightAlpha = Sprite("Animation/Light")->color.a;
  const float openAlpha = Sprite("Animation/Hole/Light/Open")->color.a;
  auto* motes = Part("Animation/Hole/Light/Particle System")->GetComponent<tw::ParticleSystem>();
  const float moteAlpha = motes->startColor.color.a;
  // The second pass recolours a line that is already coloured, so an alpha lost or multiplied in
  // the first would show.
  for (int level : {20, 60}) {
    // The manager has to switch worlds first, because UpdateColors takes whatever world is current
    // when it is called.
    wm->UpdateCurrentWorld(level);
    line->UpdateColors();
    const tw::Color h = wm->GetCurrentHighlightColor();
    EXPECT_EQ(Sprite("Animation/Left/Gradient")->GetSprite()->Name(), wm->GetCurrentLine());
    EXPECT_EQ(Sprite("Animation/Right/Gradient")->GetSprite()->Name(), wm->GetCurrentLine());
    EXPECT_EQ(Sprite("Animation/Left/End")->color, wm->GetCurrentDarkColor());
    EXPECT_EQ(Sprite("Animation/Right/Broken")->color, wm->GetCurrentBrightColor());
    // The hole sprite takes the highlight colour whole, alpha included, unlike the lights and
    // motes below.
    EXPECT_EQ(Sprite("Animation/Hole/Scale/Sprite")->color, h);
    EXPECT_EQ(Sprite("Animation/Light")->color, tw::Color(h.r, h.g, h.b, lightAlpha));
    EXPECT_EQ(Sprite("Animation/Hole/Light/Open")->color, tw::Color(h.r, h.g, h.b, openAlpha));
    EXPECT_EQ(motes->startColor.color, tw::Color(h.r, h.g, h.b, moteAlpha));
  }
}

}  // namespace
