// Single tweens: eases over frames, delay, relative mode, kill, goto, restart, loops and value types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/tween/tween_fixture.h"

namespace tw {
namespace {

using testing_support::kDt;
using testing_support::Prop;

// Creates tweens over local values, advances whole frames and compares the value, the number of
// setter calls and the callbacks with results worked out from the ease. Handles are used after
// creation to pause, jump, restart or kill, and later tests check that a handle outliving its
// tween is harmless. Tweens write through references to locals, so each one must finish or be
// killed before stepping continues beyond the life of those locals.
class TweenTest : public testing_support::TweenFixture {};

TEST_F(TweenTest, ValueFollowsTheEaseOverFrames) {
  struct Case {
    EaseType ease;
    int frames;
    float expected;  // of a 0 to 10 tween over 1 s
  };
  // The expected value is ten times the curve at frames / 60: InOutQuad after 15 frames is 10 *
  // 0.125 = 1.25. OutBack passes 10 before settling there.
  const Case cases[] = {
      {EaseType::Linear, 15, 2.5f},       {EaseType::InQuad, 30, 2.5f},
      {EaseType::OutQuad, 30, 7.5f},      {EaseType::InOutQuad, 15, 1.25f},
      {EaseType::OutSine, 30, 7.071068f}, {EaseType::OutBack, 30, 10.876975f},
      {EaseType::OutCubic, 15, 5.78125f}, {EaseType::OutQuart, 30, 9.375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Ease::Name(c.ease)));
    Prop p;
    int completed = 0;
    Tween t = p.To(10, 1).SetEase(c.ease).OnComplete([&] { ++completed; });
    Frames(c.frames);
    EXPECT_NEAR(p.value, c.expected, 2e-4f);
    // One setter call per frame, no more: the count must equal the frames run, reach 60 at the end
    // and stay there.
    EXPECT_EQ(p.sets, c.frames);
    Frames(60 - c.frames);
    EXPECT_FLOAT_EQ(p.value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());  // auto-killed on completion
    Frames(5);
    EXPECT_EQ(p.sets, 60);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Prop p;
  Tween t = p.To(10, 1);
  EXPECT_EQ(t.GetEase(), EaseType::OutQuad);
  Frames(30);
  // At half time OutQuad gives 0.75, which a linear default, at 5, could not match.
  EXPECT_NEAR(p.value, 7.5f, 1e-4f);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsReadAfterIt) {
  Prop p;
  int started = 0;
  p.To(10, 1).SetEase(EaseType::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
  Frames(29);
  EXPECT_EQ(p.sets, 0);
  EXPECT_EQ(started, 0);
  p.value = 5;  // changed during the delay: the tween starts from here
  // The 30th frame uses up the 0.5 s delay. The tween starts in that frame, reading 5, and then
  // needs 60 more to reach 10.
  Frames(1);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(p.value, 5, 1e-4f);
  Frames(30);
  EXPECT_NEAR(p.value, 7.5f, 1e-4f);
  Frames(30);
  EXPECT_FLOAT_EQ(p.value, 10);
  EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  Prop p;
  p.value = 3;
  p.To(4, 1).SetRelative().SetEase(EaseType::Linear).SetDelay(0.25f);
  Frames(10);
  p.value = -1;  // read when the delay ends
  Frames(50);
  EXPECT_NEAR(p.value, 2, 1e-4f);  // -1 + 4 * 0.75
  Frames(30);
  EXPECT_FLOAT_EQ(p.value, 3);

  Vec2 pos{1, 1};
  // No ease is set, so the default curve applies. Only the end is checked, 1 + 2 and 1 - 4, which
  // does not depend on the curve.
  Tween::To([&] { return pos; }, [&](Vec2 v) { pos = v; }, Vec2{2, -4}, 0.5f).SetRelative();
  Frames(30);
  EXPECT_FLOAT_EQ(pos.x, 3);
  EXPECT_FLOAT_EQ(pos.y, -3);
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
  struct Case {
    bool complete;
    float value;
    int completed;
  };
  // Both cases are killed halfway. Without completion the value stays at 5; with it the value
  // jumps to 10 and OnComplete runs. OnKill runs once in either case.
  for (const Case& c : {Case{false, 5, 0}, Case{true, 10, 1}}) {
    SCOPED_TRACE(c.complete ? "with completion" : "without completion");
    Prop p;
    int completed = 0, killed = 0;
    Tween t =
        p.To(10, 1).SetEase(EaseType::Linear).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Frames(30);
    t.Kill(c.complete);
    EXPECT_NEAR(p.value, c.value, 1e-4f);
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());
    int sets = p.sets;
    Frames(40);
    EXPECT_EQ(p.sets, sets);
    t.Kill(true);  // a second kill does nothing
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(killed, 1);
  }
}

TEST_F(TweenTest, GotoJumpsWithinTheTweenAndCompletesAtTheEnd) {
  Prop p;
  int completed = 0;
  Tween t = p.To(10, 1).SetEase(EaseType::Linear).SetDelay(2).OnComplete([&] { ++completed; });
  t.Pause();
  // Times given to Goto leave out the 2 s delay, and without the second argument a paused tween
  // stays paused.
  t.Goto(0.25f);  // the delay counts as passed
  EXPECT_NEAR(p.value, 2.5f, 1e-5f);
  EXPECT_FALSE(t.IsPlaying());
  Frames(10);
  EXPECT_NEAR(p.value, 2.5f, 1e-5f);
  // Passing true also resumes playing, so 15 more frames move it from 0.5 s to 0.75 s.
  t.Goto(0.5f, true);
  EXPECT_NEAR(p.value, 5, 1e-5f);
  EXPECT_TRUE(t.IsPlaying());
  Frames(15);
  EXPECT_NEAR(p.value, 7.5f, 1e-4f);
  // A position beyond the duration counts as the end: the value stops at 10, OnComplete runs and
  // the tween is released.
  t.Goto(3);
  EXPECT_FLOAT_EQ(p.value, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, GotoIntoAFallingForceStartsPartWay) {
  // A blast force of 10 fading out-quad over 1 s, entered at the distance fraction 0.4.
  float force = -1;
  Tween t = Tween::FromTo([&](float v) { force = v; }, 10.0f, 0.0f, 1).SetEase(EaseType::OutQuad);
  t.Goto(0.4f, true);
  // What remains is the square of the time left: 10 * 0.36 = 3.6 at 0.4 s. Six frames later, at
  // 0.5 s, it is 2.5.
  EXPECT_NEAR(force, 10 * 0.6f * 0.6f, 1e-4f);
  Frames(6);
  EXPECT_NEAR(force, 10 * 0.5f * 0.5f, 1e-4f);
}

TEST_F(TweenTest, KeptTweenRestartsWithNewValues) {
  Prop p;
  int completed = 0;
  // Without auto-kill the handle stays usable after completion, which the restarts below depend
  // on.
  Tween t = p.To(1, 1).SetEase(EaseType::Linear).SetAutoKill(false).OnComplete([&] { ++completed; });
  t.Pause();
  Frames(30);
  EXPECT_EQ(p.sets, 0);

  // Takes a new start, end and duration and also lifts the pause. Fifteen frames are half of 0.5
  // s, so the value is 2 + 2 * 0.5 = 3.
  t.Restart(2.0f, 4.0f, 0.5f);
  EXPECT_TRUE(t.IsPlaying());
  Frames(15);
  EXPECT_NEAR(p.value, 3, 1e-4f);
  Frames(15);
  EXPECT_FLOAT_EQ(p.value, 4);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  t.Play();  // a completed tween needs a restart
  EXPECT_FALSE(t.IsPlaying());

  t.Restart(4.0f, -4.0f, 1);
  t.SetEase(EaseType::InQuad);  // the ease may change while it runs
  Frames(30);
  // InQuad at one half gives 0.25, so the value is 4 - 8 * 0.25 = 2.
  EXPECT_NEAR(p.value, 2, 1e-4f);
  Frames(30);
  EXPECT_FLOAT_EQ(p.value, -4);
  EXPECT_EQ(completed, 2);

  t.Restart();  // same values again
  Frames(60);
  EXPECT_FLOAT_EQ(p.value, -4);
  EXPECT_EQ(completed, 3);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Prop p;
  Tween t = p.To(10, 1).SetEase(EaseType::Linear);
  Frames(15);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Frames(30);
  EXPECT_NEAR(p.value, 2.5f, 1e-4f);
  t.TogglePause();
  // The pause must not use up time: 45 of 60 frames are left, so the tween is still active after
  // 44 and finished after one more.
  Frames(44);
  EXPECT_TRUE(t.IsActive());
  Frames(1);
  EXPECT_FLOAT_EQ(p.value, 10);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    int loops;
    float at1_5, end;
  };
  // At 1.5 s Restart is halfway up again and Yoyo halfway back, both at 5, so it is the end value,
  // 10 or 0, that tells them apart. Incremental adds the second run on top: 10 + 5, then 20.
  const Case cases[] = {
      {LoopType::Restart, 2, 5, 10}, {LoopType::Yoyo, 2, 5, 0}, {LoopType::Incremental, 2, 15, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Prop p;
    int completed = 0;
    p.To(10, 1).SetEase(EaseType::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    Frames(90);
    EXPECT_NEAR(p.value, c.at1_5, 1e-3f);
    EXPECT_EQ(completed, 0);
    Frames(30);
    EXPECT_NEAR(p.value, c.end, 1e-5f);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, EndlessLoopCompletesAtTheEndOfItsLoopWhenKilledWithCompletion) {
  Prop p;
  int completed = 0;
  Tween t = p.To(10, 1).SetEase(EaseType::Linear).SetLoops(-1).OnComplete([&] { ++completed; });
  // Six hundred frames are ten full runs, and 15 more reach a quarter of the next one. Kill with
  // completion then moves to the end of that run, as an endless tween has no overall end.
  Frames(600);
  EXPECT_TRUE(t.IsPlaying());
  Frames(15);
  EXPECT_NEAR(p.value, 2.5f, 1e-3f);
  t.Kill(true);
  EXPECT_FLOAT_EQ(p.value, 10);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, AnimatesIntsVectorsAndColours) {
  int count = 0;
  Vec3 v{0, 0, 0};
  Color col{0, 0, 0, 0};
  Tween::To([&] { return count; }, [&](int x) { count = x; }, 10, 1).SetEase(EaseType::Linear);
  Tween::To([&] { return v; }, [&](Vec3 x) { v = x; }, Vec3{2, -4, 8}, 1).SetEase(EaseType::Linear);
  Tween::FromTo([&](Color x) { col = x; }, Color{1, 0, 0, 1}, Color{0, 1, 0, 0}, 1).SetEase(EaseType::Linear);
  Frames(15);
  EXPECT_EQ(count, 3);  // 2.5 rounds to the nearest
  Frames(15);
  EXPECT_EQ(count, 5);
  EXPECT_NEAR(v.x, 1, 1e-4f);
  EXPECT_NEAR(v.y, -2, 1e-4f);
  EXPECT_NEAR(v.z, 4, 1e-4f);
  EXPECT_NEAR(col.r, 0.5f, 1e-4f);
  EXPECT_NEAR(col.g, 0.5f, 1e-4f);
  EXPECT_NEAR(col.a, 0.5f, 1e-4f);
  Frames(30);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(v, (Vec3{2, -4, 8}));
  EXPECT_EQ(col, (Color{0, 1, 0, 0}));
}

TEST_F(TweenTest, DelayedCallAndZeroDurationComplete) {
  std::vector<int> at;
  Tween::DelayedCall(0.5f, [&] { at.push_back(Frame()); });
  Prop p;
  p.To(7, 0).OnComplete([&] { at.push_back(Frame()); });
  Frames(40);
  // The zero-length tween still waits for a step and completes in frame 1, before the delayed call
  // at frame 30 although it was created later.
  EXPECT_EQ(at, (std::vector<int>{1, 30}));
  EXPECT_FLOAT_EQ(p.value, 7);
}

TEST_F(TweenTest, StaleHandleDoesNothingToTheTweenThatReusesItsSlot) {
  Prop a, b;
  Tween old = a.To(10, 1);
  old.Kill();
  Frames(1);  // the slot is recycled after a step
  Tween fresh = b.To(10, 1).SetEase(EaseType::Linear);
  // A pool size of 1 shows that fresh took over the slot old had used, without which the checks
  // below would prove nothing.
  EXPECT_EQ(tweens.PoolSize(), 1u);
  EXPECT_FALSE(old.IsActive());
  EXPECT_FALSE(old == fresh);
  old.Pause();
  old.Kill(true);
  // If any of these stale calls reached fresh, b would not be at 5 after 30 frames: the jump or
  // the new delay would shift it.
  old.Goto(0.9f);
  old.SetDelay(5);
  EXPECT_TRUE(fresh.IsPlaying());
  Frames(30);
  EXPECT_NEAR(b.value, 5, 1e-4f);
  EXPECT_EQ(a.sets, 0);
  Tween none;
  // A default-made handle refers to no tween, and calls on it do nothing or give a neutral answer
  // such as a duration of 0.
  none.Kill();
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(none.Duration(), 0.0f);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndMakeNewOnes) {
  Prop a, b;
  // Declared before the tween because the callback captures it by reference and has to find the
  // finished handle there.
  Tween self;
  self = a.To(10, 1).SetEase(EaseType::Linear).OnUpdate([&] {
    // The small margin allows for rounding in the summed frame steps. Without it the kill could
    // slip by a frame and break the count of 30 setter calls.
    if (a.value >= 5 - 1e-4f) self.Kill();
  });
  Tween made;
  int madeAtFrame = -1;
  Tween::DelayedCall(
      0.25f, [&] { made = b.To(1, 1).SetEase(EaseType::Linear).OnStart([&] { madeAtFrame = Frame(); }); });
  Frames(15);
  EXPECT_TRUE(made.IsActive());
  EXPECT_EQ(b.sets, 0);  // made inside a callback: it advances from the next frame
  Frames(1);
  EXPECT_EQ(madeAtFrame, 16);
  EXPECT_NEAR(b.value, kDt, 1e-6f);
  Frames(30);
  EXPECT_FALSE(self.IsActive());
  EXPECT_NEAR(a.value, 5, 1e-3f);
  EXPECT_EQ(a.sets, 30);
  // By frame 46 the delayed call is finished and the first tween killed, while the one made in
  // frame 15 has run 31 of its 60 frames.
  EXPECT_EQ(tweens.Count(), 1u);
}

TEST_F(TweenTest, KillLinkedAndKillAll) {
  GameObject* obj = GameObject::Create("Stalker");
  Prop a, b, c;
  a.To(1, 1).SetLink(obj);
  b.To(1, 1).SetLink(obj);
  c.To(1, 1);
  // The return value is the number of tweens killed. The unlinked one is left for KillAll, which
  // with true brings it to its end value first.
  EXPECT_EQ(tweens.KillLinked(obj), 2);
  EXPECT_EQ(tweens.Count(), 1u);
  tweens.KillAll(true);
  EXPECT_FLOAT_EQ(c.value, 1);
  EXPECT_EQ(tweens.Count(), 0u);
}

}  // namespace
}  // namespace tw
