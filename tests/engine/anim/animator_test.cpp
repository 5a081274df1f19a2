// The animator: normalised time, state length, transitions, speed under time lines, and the pose.
#include <gtest/gtest.h>

#include "engine/anim/anim_components.h"
#include "engine/clock/timeline.h"
#include "engine/content/prefab.h"
#include "tests/engine/anim/anim_fixture.h"

namespace {

using anim_test::kDt;
using anim_test::Tint;
using tw::GameObject;

// Runs animators frame by frame at 1/60 s and checks both the reported state and the pose written
// to objects. The Basic controller built here serves most tests: its Move clip shifts x by 10 per
// second, so a position can be read as a time. Tests select states with Play, advance with Frames,
// then compare normalised time, where 1 means one pass of the clip. Others write their own clips
// for child paths, colours, layers and still poses.
class AnimatorTest : public anim_test::AnimFixture {
 protected:
  AnimatorTest() {
    Clip("Move",
         R"({"length": 1, "loop": true, "curves": [{"property": "position.x", "keys": [[0, 0], [1, 10]]}]})");
    Clip("Once",
         R"({"length": 0.5, "curves": [{"property": "position.x", "keys": [[0, 100], [0.5, 200]]}]})");
    // The fast state plays the same clip in 0.5 s, and hold has no clip, so its length comes from
    // the state. Both "once" states share a clip that does not loop; only one of them hands over.
    Controller("Basic", R"({"default": "idle", "states": [
      {"name": "idle", "clip": "Move"},
      {"name": "fast", "clip": "Move", "speed": 2},
      {"name": "once", "clip": "Once"},
      {"name": "once_then_idle", "clip": "Once", "next": "idle"},
      {"name": "hold", "length": 2}]})");
  }
  float X(GameObject* g) const { return g->transform().LocalPosition().x; }
};

TEST_F(AnimatorTest, NormalisedTimeCountsPassesAndLengthIsOnePassAtTheStateSpeed) {
  GameObject* g;
  tw::Animator* a = Make("Basic", &g);
  EXPECT_EQ(a->CurrentState(0).name, "idle");
  EXPECT_FLOAT_EQ(a->CurrentState(0).length, 1);
  Frames(30);
  EXPECT_NEAR(a->CurrentState(0).normalizedTime, 0.5f, 1e-4f);
  // Half a pass of Move: 10 * 0.5 = 5. After 90 frames the count is 1.5, and x is 5 again.
  EXPECT_NEAR(X(g), 5, 1e-3f);
  Frames(60);  // a looping state keeps counting; the pose wraps
  EXPECT_NEAR(a->CurrentState(0).normalizedTime, 1.5f, 1e-4f);
  EXPECT_NEAR(X(g), 5, 1e-3f);

  ASSERT_TRUE(a->Play("fast", 0, 0));
  EXPECT_FLOAT_EQ(a->CurrentState(0).length, 0.5f);
  EXPECT_FLOAT_EQ(a->CurrentState(0).speed, 2);
  // 15 frames are 0.25 s; at speed 2 that is half of the one-second clip.
  Frames(15);
  EXPECT_NEAR(a->CurrentState(0).normalizedTime, 0.5f, 1e-4f);

  ASSERT_TRUE(a->Play("once", 0, 0));  // not looping: the pose stops at the end, the count goes on
  // One second over a 0.5 s clip counts as two passes, while x stays at the last key's 200.
  Frames(60);
  EXPECT_NEAR(a->CurrentState(0).normalizedTime, 2.0f, 1e-3f);
  EXPECT_FALSE(a->CurrentState(0).loop);
  EXPECT_NEAR(X(g), 200, 1e-3f);

  ASSERT_TRUE(a->Play("hold", 0, 0));  // a state without a clip lasts its own length
  EXPECT_FLOAT_EQ(a->CurrentState(0).length, 2);
}

TEST_F(AnimatorTest, PlayKeepsTheTimeOfThePlayingStateUnlessGivenOneAndRefusesUnknownStates) {
  tw::Animator* a = Make("Basic");
  Frames(30);
  EXPECT_TRUE(a->Play("idle"));
  EXPECT_NEAR(a->CurrentState(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_TRUE(a->Play("idle", 0, 0));
  EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0);
  // Layer -1 searches the layers for the state, and the time is a fraction of a pass, not seconds.
  EXPECT_TRUE(a->Play("once", -1, 0.25f));  // takes effect at once
  EXPECT_EQ(a->CurrentState(0).name, "once");
  EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.25f);
  EXPECT_TRUE(a->Play("idle"));  // another state without a time starts from 0
  EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0);

  // A refused Play returns false and leaves the current state alone. Asking for the state of a
  // layer that does not exist gives one with an empty name.
  EXPECT_FALSE(a->Play("nope"));
  EXPECT_FALSE(a->Play("idle", 3));
  EXPECT_EQ(a->CurrentState(0).name, "idle");
  EXPECT_TRUE(a->CurrentState(5).name.empty());
  EXPECT_TRUE(a->HasState("hold"));
  EXPECT_FALSE(a->HasState("hold", 1));
}

TEST_F(AnimatorTest, AStateWithANextStateHandsOverAtItsEndCarryingTheRestOfTheFrame) {
  GameObject* g;
  tw::Animator* a = Make("Basic", &g);
  a->Play("once_then_idle", 0, 0);
  // 29 frames are about 0.483 s, just short of the 0.5 s end.
  Frames(29);
  EXPECT_EQ(a->CurrentState(0).name, "once_then_idle");
  Frames(11);  // 40 frames: 0.5 s in the first state, 1/6 s into the next
  EXPECT_EQ(a->CurrentState(0).name, "idle");
  EXPECT_NEAR(a->CurrentState(0).normalizedTime, 10.0f / 60, 1e-3f);
  // The clip starts over at x = 0 and moves 10 per second, so 1/6 s gives about 1.67.
  EXPECT_NEAR(X(g), 10.0f / 6, 1e-2f);
}

TEST_F(AnimatorTest, SpeedFollowsTheAnimatorTheTimeLineAndTheRuntimeWithoutCountingTwice) {
  struct Case {
    const char* what;
    float animatorSpeed, lineScale, clockScale, runtimeScale;
    bool unscaled;
    // Each expected value is 0.5 times the scales that apply. With animator speed 2 on a line at
    // 0.5 it is 0.5 * 2 * 0.5 = 0.5; a scale applied twice would give 0.25.
    float expected;  // normalised time after 30 frames
  } cases[] = {
      {"plain", 1, 1, 1, 1, false, 0.5f},
      {"slowed time line", 1, 0.5f, 1, 1, false, 0.25f},
      {"animator speed on a slowed line", 2, 0.5f, 1, 1, false, 0.5f},
      {"slowed clock", 1, 1, 0.5f, 1, false, 0.25f},
      {"slowed runtime", 1, 1, 1, 0.5f, false, 0.25f},
      {"frozen time line", 1, 0, 1, 1, false, 0},
      {"unscaled ignores both", 1, 0.5f, 1, 0.5f, true, 0.5f},
  };
  for (const auto& c : cases) {
    // Clocks are shared by name, so without this a scale set by one case would carry over into the
    // next.
    tw::ClockRegistry::Reset();
    rt.SetTimeScale(c.runtimeScale);
    tw::Clock("Game").SetLocalTimeScale(c.clockScale);
    GameObject* root = GameObject::Create("Figure");
    root->AddComponent<tw::Timeline>("Game", c.lineScale);
    GameObject* body = GameObject::Create("Body", root);  // the time line is found on a parent
    auto* a = body->AddComponent<tw::Animator>();
    a->SetController("Basic");
    a->SetSpeed(c.animatorSpeed);
    if (c.unscaled) a->SetUpdateMode(tw::AnimatorUpdateMode::UnscaledTime);
    Frames(30);
    EXPECT_NEAR(a->CurrentState(0).normalizedTime, c.expected, 1e-4f) << c.what;
    GameObject::Destroy(root);
    // The destroyed object is freed at the end of a frame; running one here keeps it out of the
    // next case.
    Frames(1);
  }
}

TEST_F(AnimatorTest, TheTimeLineChangesPaceMidwayWithoutAJump) {
  GameObject* g;
  tw::Animator* a = Make("Basic", &g);
  auto* line = g->AddComponent<tw::Timeline>();
  Frames(30);
  line->SetLocalTimeScale(0.5f);
  Frames(30);
  // 0.5 from the first half second plus 0.5 * 0.5 from the second. Applying the new scale to all
  // the elapsed time would give 0.5.
  EXPECT_NEAR(a->CurrentState(0).normalizedTime, 0.75f, 1e-4f);
}

TEST_F(AnimatorTest, TheTimeLineIsFoundAgainWhenOneComesOrGoesOrTheObjectMoves) {
  // The animator remembers its time line; every change that can change the nearest one counts.
  GameObject* slow = GameObject::Create("Slow");
  slow->AddComponent<tw::Timeline>("", 0.5f);
  GameObject* fast = GameObject::Create("Fast");
  fast->AddComponent<tw::Timeline>("", 2.0f);
  GameObject* g;
  tw::Animator* a = Make("Basic", &g);
  // Measures passes per second. The clip lasts one second, so the result equals the scale in
  // force: at scale 2, six frames advance 0.2, and 0.2 * 60 / 6 = 2. Normalised time does not
  // wrap, so the difference holds across loops.
  const auto paceOver = [&](int frames) {
    const float before = a->CurrentState(0).normalizedTime;
    Frames(frames);
    return (a->CurrentState(0).normalizedTime - before) * 60 / static_cast<float>(frames);
  };
  EXPECT_NEAR(paceOver(6), 1, 1e-3f) << "no time line";
  g->SetParent(slow);
  EXPECT_NEAR(paceOver(6), 0.5f, 1e-3f) << "moved under a time line";
  g->SetParent(fast);
  EXPECT_NEAR(paceOver(6), 2, 1e-3f) << "moved under another";
  auto* own = g->AddComponent<tw::Timeline>("", 0.25f);
  EXPECT_NEAR(paceOver(6), 0.25f, 1e-3f) << "a nearer one added";
  GameObject::Destroy(own);
  // The destroyed line must be ignored from the first frame on: one frame still at 0.25 would give
  // (0.25 + 5 * 2) / 6, about 1.71, outside the tolerance.
  EXPECT_NEAR(paceOver(6), 2, 1e-3f) << "the nearer one destroyed";
  a->SetEnabled(false);
  Frames(1);
  // The move happens while the animator is disabled, so enabling it again must not bring back the
  // old time line.
  g->SetParent(nullptr);
  a->SetEnabled(true);
  EXPECT_NEAR(paceOver(6), 1, 1e-3f) << "moved out while switched off";
}

TEST_F(AnimatorTest, AnAnimatorStandingStillOrAtTheEndOfItsClipStillWritesItsPoseEveryFrame) {
  // Its curves are not evaluated again, but a value moved by something else is put back.
  GameObject* g;
  tw::Animator* a = Make("Basic", &g);
  Frames(15);
  a->SetSpeed(0);
  Frames(1);
  const float held = X(g);
  g->transform().SetLocalPosition({42, 0, 0});
  Frames(1);
  // Compared exactly, since the held value is written again rather than computed anew.
  EXPECT_EQ(X(g), held);
  ASSERT_TRUE(a->Play("once", 0, 0));
  a->SetSpeed(1);
  // Long enough to pass the 0.5 s end, after which the pose no longer changes.
  Frames(60);
  g->transform().SetLocalPosition({1, 0, 0});
  Frames(1);
  EXPECT_EQ(X(g), 200);
  ASSERT_TRUE(a->Play("once", 0, 0));  // the same time again in a new pass of the state
  Frames(1);
  // Once rises by 100 in 0.5 s, which is 200 per second, so one frame in gives about 103.33 and
  // not the held 200.
  EXPECT_NEAR(X(g), 100 + 200 * kDt, 1e-3f);
}

TEST_F(AnimatorTest, AStillPoseOnChildrenIsPutBackWhereMovedAndSurvivesAChildDestroyed) {
  // Path A has three curves, two of them on one position, so the test can disturb a single axis
  // and see it restored. B has a curve of its own and can be destroyed without touching A.
  Clip("Frame", R"({"length": 1, "loop": true, "curves": [
    {"path": "A", "property": "position.x", "keys": [[0, 1], [1, 2]]},
    {"path": "A", "property": "position.y", "keys": [[0, 3], [1, 4]]},
    {"path": "B", "property": "angle", "keys": [[0, 10], [1, 20]]},
    {"path": "A", "property": "scale", "keys": [[0, 2], [1, 3]]}]})");
  Controller("Frame", R"({"states": [{"name": "frame", "clip": "Frame"}]})");
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", root);
  auto* animator = root->AddComponent<tw::Animator>();
  animator->SetController("Frame");
  animator->SetSpeed(0);
  // With speed 0 the pose stays halfway through the clip, where x is 1.5, between keys 1 and 2.
  ASSERT_TRUE(animator->Play("frame", 0, 0.5f));
  Frames(3);
  const tw::Vec3 pos = a->transform().LocalPosition(), scale = a->transform().LocalScale();
  const float angle = b->transform().LocalAngle();
  EXPECT_NEAR(pos.x, 1.5f, 1e-4f);
  a->transform().SetLocalPosition({pos.x, -9, pos.z});  // only y moved: y is put back
  b->transform().SetLocalAngle(0);
  Frames(1);
  EXPECT_EQ(a->transform().LocalPosition().y, pos.y);
  EXPECT_EQ(b->transform().LocalAngle(), angle);
  a->transform().SetLocalScale({1, 1, 1});
  Frames(1);
  EXPECT_EQ(a->transform().LocalScale().x, scale.x);
  GameObject::Destroy(b);  // freed at the end of the frame; the still pose must not touch it
  Frames(3);
  // With B gone, the curves on A must still reach the right object.
  a->transform().SetLocalPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(a->transform().LocalPosition().x, pos.x);
  EXPECT_EQ(a->transform().LocalPosition().y, pos.y);
}

TEST_F(AnimatorTest, PoseDrivesChildPathsColourAlphaAndTheActiveFlag) {
  // Two paths match nothing: Missing/Child does not exist, and Tail sits under Body, not under the
  // root. Such curves must be skipped without stopping the others.
  Clip("Look", R"({"length": 1, "curves": [
    {"path": "Body/Tail", "property": "angle", "keys": [[0, 0], [1, 90]]},
    {"path": "Body", "property": "scale", "keys": [[0, 2]]},
    {"path": "Body", "property": "scale.y", "keys": [[0, 3]]},
    {"path": "Body", "property": "color.g", "keys": [[0, 1], [1, 0]]},
    {"path": "Body", "property": "alpha", "keys": [[0, 0.5]]},
    {"path": "Glow", "property": "active", "keys": [[0, 0], [0.5, 1]]},
    {"path": "Missing/Child", "property": "angle", "keys": [[0, 5]]},
    {"path": "Tail", "property": "color.r", "keys": [[0, 1]]}]})");
  Controller("Look", R"({"states": [{"name": "look", "clip": "Look"}]})");
  GameObject* root = GameObject::Create("Root");
  GameObject* body = GameObject::Create("Body", root);
  GameObject* tail = GameObject::Create("Tail", body);
  GameObject* glow = GameObject::Create("Glow", root);
  auto* tint = body->AddComponent<Tint>();
  auto* a = root->AddComponent<tw::Animator>();
  a->SetController("Look");
  Frames(15);  // 0.25 s
  // A quarter of the one-second clip: 90 * 0.25 = 22.5, and green falls from 1 to 0.75.
  EXPECT_NEAR(tail->transform().LocalAngle(), 22.5f, 1e-3f);
  EXPECT_FLOAT_EQ(body->transform().LocalScale().x, 2);
  EXPECT_FLOAT_EQ(body->transform().LocalScale().y, 3);  // the later curve wins
  EXPECT_NEAR(tint->color.g, 0.75f, 1e-3f);
  EXPECT_FLOAT_EQ(tint->color.a, 0.5f);
  EXPECT_FLOAT_EQ(tint->color.r, 0.1f);  // channels without a curve keep their value
  // The active flag holds 0 until the key at 0.5 s; the 20 further frames bring the time to about
  // 0.58.
  EXPECT_FALSE(glow->ActiveSelf());
  Frames(20);
  EXPECT_TRUE(glow->ActiveSelf());
}

TEST_F(AnimatorTest, ALaterLayerWinsWhereBothAnimateTheSameProperty) {
  Clip("Far", R"({"length": 1, "curves": [{"property": "position.x", "keys": [[0, -7]]}]})");
  Controller("Layered", R"({"layers": [
    {"name": "Base", "states": [{"name": "idle", "clip": "Move"}]},
    {"name": "Over", "states": [{"name": "far", "clip": "Far"}]}]})");
  GameObject* g;
  tw::Animator* a = Make("Layered", &g);
  Frames(10);
  // Move would put x near 1.67 by now, so -7 shows that the second layer's value is the one left
  // standing.
  EXPECT_FLOAT_EQ(X(g), -7);
  EXPECT_EQ(a->LayerCount(), 2);
  EXPECT_EQ(a->LayerIndex("Over"), 1);
  EXPECT_EQ(a->CurrentState(1).name, "far");
  EXPECT_TRUE(a->Play("far"));  // -1 finds the layer that has the state
  EXPECT_EQ(a->CurrentState(0).name, "idle");
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndKeepsItsStateASwitchedOffObjectRestarts) {
  GameObject* g;
  tw::Animator* a = Make("Basic", &g);
  a->Play("fast", 0, 0);
  // Six frames at speed 2 give 6 / 60 * 2 = 0.2 of a pass, the value that must survive the 30
  // disabled frames.
  Frames(6);
  a->SetEnabled(false);
  float x = X(g);
  Frames(30);
  EXPECT_FLOAT_EQ(X(g), x);
  EXPECT_NEAR(a->CurrentState(0).normalizedTime, 0.2f, 1e-4f);
  a->SetEnabled(true);
  EXPECT_EQ(a->CurrentState(0).name, "fast");

  // Switching the object off differs from disabling the component: the state is dropped and the
  // default starts from 0.
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(a->CurrentState(0).name, "idle");
  EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0);

  g->SetActive(false);  // a state played while off is the one it starts in
  a->Play("once", 0, 0.5f);
  g->SetActive(true);
  EXPECT_EQ(a->CurrentState(0).name, "once");
  EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.5f);

  // With this set, switching the object off and on keeps both the state and its time.
  a->SetKeepStateOnDisable(true);
  a->Play("fast", 0, 0.5f);
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(a->CurrentState(0).name, "fast");
  EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, ATemplateNamesItsControllerOrASingleClip) {
  // The parent names a controller and the child only a clip. The child's animator then gets a
  // single state that carries the clip's name and its loop setting.
  dir.Write("T/Thing.json", R"({"name": "Thing", "components": [
    {"type": "Animator", "controller": "Basic", "speed": 0.5, "updateMode": "UnscaledTime"}],
    "children": [{"name": "Solo", "components": [{"type": "Animator", "clip": "Move"}]}]})");
  // The component types are registered before the template is read, so that "Animator" is a known
  // type when it is instantiated.
  tw::RegisterAnimComponents();
  GameObject* g = tw::Prefab::Get("T/Thing").Instantiate();
  auto* a = g->GetComponent<tw::Animator>();
  EXPECT_FLOAT_EQ(a->Speed(), 0.5f);
  EXPECT_EQ(a->UpdateMode(), tw::AnimatorUpdateMode::UnscaledTime);
  auto* solo = g->FindChild("Solo")->GetComponent<tw::Animator>();
  EXPECT_EQ(solo->CurrentState(0).name, "Move");
  EXPECT_TRUE(solo->CurrentState(0).loop);
}

}  // namespace
