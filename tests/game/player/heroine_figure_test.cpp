// The heroine figure: which effects count as its trails, hiding and wiping them, its animation pace.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/clock/global_clock.h"
#include "engine/clock/timeline.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/player/heroine.h"
#include "tests/support/temp_dir.h"

namespace {

using tidewell::Heroine;
using tw::GameObject;
using tw::ParticleSystem;
using tw::TrailRenderer;

// Builds small figures by hand, so that the place and state of each effect are known. The tests
// check which effects Heroine takes as its trails, that hiding, showing and clearing reach those
// and no others, and how its animation scale combines with the game clock. The destructor puts
// back the shared state a test may have changed.
class HeroineFigureTest : public ::testing::Test {
 protected:
  HeroineFigureTest() { tw::ClockRegistry::Reset(); }
  ~HeroineFigureTest() override {
    rt.DestroyAll();
    // One test points the content root at a temporary directory. Restoring it here rather than in
    // that test also covers an early return from a failed assertion.
    tw::Content::SetRoot(TIDEWELL_CONTENT_DIR);
  }
  // Steps in sixtieths of a second, so 30 frames are half a second before any clock scaling.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(1.0f / 60);
  }
  template <class T>
  static T* Effect(const char* name, GameObject* parent) {
    return GameObject::Create(name, parent)->AddComponent<T>();
  }

  // Figure
  //   Shell             trail + particles of the body: never the figure's trails
  //   Trail             trail on the child itself
  //     Glow            particles below it
  //     Off (inactive)  trail that was off when the figure was made
  //   Wake              particles on the child itself, plus a trail two levels down
  void BuildFigure() {
    figure = GameObject::Create("Figure");
    // Kept off during assembly, so Heroine, which is added last, first becomes active with the
    // whole tree in place and Off already switched off.
    figure->SetActive(false);
    GameObject* shell = GameObject::Create("Shell", figure);
    shellTrail = shell->AddComponent<TrailRenderer>();
    shellParticles = Effect<ParticleSystem>("Bubbles", shell);
    GameObject* trailChild = GameObject::Create("Trail", figure);
    trail = trailChild->AddComponent<TrailRenderer>();
    glow = Effect<ParticleSystem>("Glow", trailChild);
    // Hangs below an active trail child, so its own switch is the one thing that can rule it out.
    offTrail = Effect<TrailRenderer>("Off", trailChild);
    offTrail->gameObject().SetActive(false);
    GameObject* wake = GameObject::Create("Wake", figure);
    wakeParticles = wake->AddComponent<ParticleSystem>();
    // Mid carries no effect itself, so Deep is found only if the search goes below the direct
    // children.
    deepTrail = Effect<TrailRenderer>("Deep", GameObject::Create("Mid", wake));
    heroine = figure->AddComponent<Heroine>();
    figure->SetActive(true);
  }

  tw::Runtime rt;
  tw::AnimatorSystem animators;
  GameObject* figure = nullptr;
  Heroine* heroine = nullptr;
  TrailRenderer *shellTrail = nullptr, *trail = nullptr, *offTrail = nullptr, *deepTrail = nullptr;
  ParticleSystem *shellParticles = nullptr, *glow = nullptr, *wakeParticles = nullptr;
};

// Of the four trail renderers one is left out for being on Shell and one for being inactive. The
// lists are also compared by order, which follows the order of the children.
TEST_F(HeroineFigureTest, TrailsAreTheActiveEffectsUnderEveryDirectChildButShell) {
  BuildFigure();
  ASSERT_EQ(heroine->Trails().size(), 2u);
  EXPECT_EQ(heroine->Trails()[0].Get(), trail);
  EXPECT_EQ(heroine->Trails()[1].Get(), deepTrail);
  ASSERT_EQ(heroine->ParticleTrails().size(), 2u);
  EXPECT_EQ(heroine->ParticleTrails()[0].Get(), glow);
  EXPECT_EQ(heroine->ParticleTrails()[1].Get(), wakeParticles);
}

TEST_F(HeroineFigureTest, HidingShowingAndClearingLeaveTheShellAndInactiveEffectsAlone) {
  BuildFigure();
  heroine->HideTrail();
  EXPECT_FALSE(trail->gameObject().ActiveSelf());
  // Glow lies below Trail and would vanish with it anyway. ActiveSelf reads its own switch, so
  // this shows that it was switched off itself.
  EXPECT_FALSE(glow->gameObject().ActiveSelf());
  EXPECT_FALSE(wakeParticles->gameObject().ActiveSelf());
  EXPECT_FALSE(deepTrail->gameObject().ActiveSelf());
  EXPECT_TRUE(shellTrail->gameObject().ActiveSelf());
  EXPECT_TRUE(shellParticles->gameObject().ActiveSelf());
  heroine->ShowTrail();
  EXPECT_TRUE(trail->gameObject().ActiveSelf());
  EXPECT_TRUE(wakeParticles->gameObject().ActiveSelf());
  EXPECT_FALSE(offTrail->gameObject().ActiveSelf());  // never shown: it was not a trail

  // One trail effect and one Shell effect get the same contents, so the counts afterwards tell
  // which was wiped: 0 against 2 points, and 0 against 4 particles.
  for (TrailRenderer* t : {trail, shellTrail}) {
    t->AddPosition({0, 0});
    t->AddPosition({0, 1});
  }
  for (ParticleSystem* p : {glow, shellParticles}) p->Emit(4);
  heroine->ClearTrail();
  EXPECT_EQ(trail->PositionCount(), 0);
  EXPECT_EQ(glow->ParticleCount(), 0);
  EXPECT_EQ(shellTrail->PositionCount(), 2);
  EXPECT_EQ(shellParticles->ParticleCount(), 4);
}

// The scales multiply. Thirty frames at 0.5 play 0.25 s of the one-second clip; thirty more with
// the game clock at 2 play 0.5 x 2 x 0.5 = 0.5 s, which gives 0.75. The total stays below 1, so
// looping never enters the result.
TEST_F(HeroineFigureTest, HalfTheAnimationTimeScaleHalvesTheFigurePaceUnderTheGameClock) {
  tidewell::testing::TempDir dir;
  // The root has to change before the clip is loaded by name below. The clip has no curves, as
  // only its playing time is measured.
  tw::Content::SetRoot(dir.Path().string());
  dir.Write("Animations/Stroke.json", R"({"length": 1, "loop": true})");
  figure = GameObject::Create("Figure");
  // The animator sits on a child, so the pace has to reach it from the clock on the figure above.
  auto* body = GameObject::Create("Shell", figure)->AddComponent<tw::Animator>();
  body->SetController(tw::AnimatorController::ForClip(tw::AnimationClip::Load("Stroke")));
  heroine = figure->AddComponent<Heroine>();
  ASSERT_NE(heroine->AnimationClock(), nullptr);  // made, as the figure had none
  EXPECT_EQ(heroine->AnimationClock()->ClockName(), "Game");
  heroine->SetAnimationTimeScale(0.5f);
  Frames(30);
  EXPECT_NEAR(body->CurrentState(0).normalizedTime, 0.25f, 1e-4f);
  tw::Clock("Game").SetLocalTimeScale(2);  // the game clock's pace comes on top
  Frames(30);
  EXPECT_NEAR(body->CurrentState(0).normalizedTime, 0.75f, 1e-4f);

  GameObject* other = GameObject::Create("Other");
  // Added before Heroine, which has to find it there instead of making a second one.
  auto* own = other->AddComponent<tw::Timeline>();
  auto* kept = other->AddComponent<Heroine>();
  EXPECT_EQ(kept->AnimationClock(), own);  // a figure's own time line is taken as it is
}

}  // namespace
