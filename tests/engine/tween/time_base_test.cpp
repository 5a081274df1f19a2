// Which time a tween runs on (scaled, unscaled, a time line) and the objects it is linked to.
#include <gtest/gtest.h>

#include "engine/clock/timeline.h"
#include "engine/tween/tween_shortcuts.h"
#include "tests/engine/tween/tween_fixture.h"

namespace tw {
namespace {

using testing_support::Prop;

// Runs equal tweens on different clocks and compares how far each gets in the same number of
// frames, then checks what ends a tween when its time line or linked object is destroyed. The
// frame step is fixed at 1/60 s, so a changed pace shows directly as a different completion frame.
// Time scales are set on the runtime or on a named clock, and a tween feels only the one belonging
// to its time base.
class TweenTimeBaseTest : public testing_support::TweenFixture {};

TEST_F(TweenTimeBaseTest, ScaledAndUnscaledUnderARuntimeTimeScaleOfHalf) {
  rt.SetTimeScale(0.5f);
  Prop scaled, unscaled;
  int scaledDone = 0, unscaledDone = 0;
  scaled.To(10, 1).SetEase(EaseType::Linear).OnComplete([&] { scaledDone = Frame(); });
  unscaled.To(10, 1).SetEase(EaseType::Linear).SetTimeBase(TimeBase::Unscaled).OnComplete([&] {
    unscaledDone = Frame();
  });
  Frames(30);
  // Thirty frames are 0.5 s of real time and 0.25 s of scaled time, hence 5 and 2.5. The full
  // second takes 60 and 120 frames.
  EXPECT_NEAR(scaled.value, 2.5f, 1e-4f);
  EXPECT_NEAR(unscaled.value, 5, 1e-4f);
  Frames(90);
  EXPECT_EQ(unscaledDone, 60);
  EXPECT_EQ(scaledDone, 120);
}

TEST_F(TweenTimeBaseTest, PausedRuntimeStopsOnlyScaledTweens) {
  rt.SetTimeScale(0);
  Prop scaled, unscaled;
  scaled.To(1, 1);
  unscaled.To(1, 1).SetTimeBase(TimeBase::Unscaled);
  Frames(60);
  EXPECT_EQ(scaled.value, 0.0f);
  EXPECT_FLOAT_EQ(unscaled.value, 1);
}

TEST_F(TweenTimeBaseTest, TimelineTweenFollowsASlowedClock) {
  Clock("Game").SetLocalTimeScale(0.5f);
  Timeline* tl = GameObject::Create("Enemy")->AddComponent<Timeline>("Game");
  Prop onLine, onFrames;
  int done = 0;
  onLine.To(10, 1).SetEase(EaseType::Linear).SetTimeline(tl).OnComplete([&] { done = Frame(); });
  onFrames.To(10, 1).SetEase(EaseType::Linear);
  Frames(60);
  EXPECT_NEAR(onLine.value, 5, 1e-4f);
  EXPECT_FLOAT_EQ(onFrames.value, 10);
  // After 60 frames half of the tween remains. At twice normal speed that half second takes 15
  // frames, so it completes at frame 75.
  Clock("Game").SetLocalTimeScale(2);  // the rest at four times the pace
  Frames(15);
  EXPECT_EQ(done, 75);
}

TEST_F(TweenTimeBaseTest, TweenOfAClockScaleRunsOnFrameTime) {
  // The world-change slow motion: the tween writes the clock it must not run on.
  GlobalClock& game = Clock("Game");
  game.SetLocalTimeScale(0.2f);
  Tween::To([&] { return game.LocalTimeScale(); }, [&](float s) { game.SetLocalTimeScale(s); }, 1.0f, 1.5f)
      .SetEase(EaseType::InOutQuad)
      .SetDelay(0.1f);
  // Six frames use up the 0.1 s delay and leave the clock at 0.2. The next 45 are 0.75 s, half the
  // duration, so the value is 0.2 + 0.8 * 0.5 = 0.6.
  Frames(6);
  EXPECT_NEAR(game.LocalTimeScale(), 0.2f, 1e-5f);
  Frames(45);
  EXPECT_NEAR(game.LocalTimeScale(), 0.6f, 1e-3f);  // half way: in-out-quad gives half the change
  Frames(45);
  EXPECT_FLOAT_EQ(game.LocalTimeScale(), 1);
}

TEST_F(TweenTimeBaseTest, DestroyingTheTimelineKillsItsTweens) {
  GameObject* enemy = GameObject::Create("Enemy");
  Timeline* tl = enemy->AddComponent<Timeline>("Game");
  Prop p;
  int completed = 0;
  Tween t = p.To(1, 1).SetTimeline(tl).OnComplete([&] { ++completed; });
  Frames(10);
  // This destroys just the component, not the enemy object. The tween has to end with it and must
  // not report completion.
  GameObject::Destroy(tl);
  Frames(2);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTimeBaseTest, LinkedTweenDiesWithItsObject) {
  GameObject* obj = GameObject::Create("Essence");
  Prop p;
  int completed = 0, killed = 0;
  Tween t = p.To(10, 1).SetLink(obj).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  // No SetLink is called here: the shortcut ties the tween to its object by itself, as the check
  // after the destruction shows.
  Tween scale = TweenLocalScale(*obj, Vec3{2, 2, 2}, 1);
  Frames(10);
  int sets = p.sets;
  GameObject::Destroy(obj);  // requested now, freed at the end of the frame
  Frames(1);
  EXPECT_EQ(p.sets, sets);  // not touched once destruction was requested
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(scale.IsActive());
  EXPECT_EQ(completed, 0);
  // OnKill runs once although OnComplete does not, so cleanup belongs in the kill callback.
  EXPECT_EQ(killed, 1);
  Frames(60);
  EXPECT_EQ(p.sets, sets);
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTimeBaseTest, TransformShortcutsMoveTheObject) {
  GameObject* obj = GameObject::Create("Gift");
  obj->transform().SetLocalScale({0.2f, 0.2f, 1});
  TweenLocalScale(*obj, Vec3{1, 1, 1}, 0.2f).SetEase(EaseType::Linear);
  TweenLocalAngle(*obj, 180, 1.2f).SetEase(EaseType::Linear);
  TweenLocalPosition(*obj, Vec3{1, 2, 0}, 0.5f).SetRelative();
  // The scale takes 12 frames, so 6 frames bring x to 0.2 + 0.8 * 0.5 = 0.6. The 66 that follow
  // reach 1.2 s, the end of the longest tween, the angle.
  Frames(6);
  EXPECT_NEAR(obj->transform().LocalScale().x, 0.6f, 1e-4f);
  Frames(66);
  EXPECT_EQ(obj->transform().LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(obj->transform().LocalAngle(), 180);
  // The move is relative, so ending at exactly the offset relies on the new object starting at the
  // origin.
  EXPECT_EQ(obj->transform().LocalPosition(), (Vec3{1, 2, 0}));
}

}  // namespace
}  // namespace tw
