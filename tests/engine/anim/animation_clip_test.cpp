// Key-frame curves and clip files: interpolation, defaults, and errors that name file and field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/content_error.h"
#include "tests/engine/anim/anim_fixture.h"

namespace {

using tw::AnimationCurve;
using tw::KeyTangent;

// Checks curve evaluation on hand-built keys first, then the reading of clip and controller JSON.
// The curve tests need no runtime. The file tests use the fixture, which points the content root
// at a scratch folder, so clips written by a test can be loaded by name. Malformed input goes
// straight to FromJson, and the thrown ContentError is compared by its exact field path, so a
// change in how paths are spelled breaks the tables here.
TEST(AnimationCurveTest, LinearKeysInterpolateStraightAndHoldOutsideTheirRange) {
  AnimationCurve c({{0, 0, KeyTangent::Linear}, {1, 10, KeyTangent::Linear}, {2, 4, KeyTangent::Linear}});
  // At 0.25 the first span gives 0 + 10 * 0.25 = 2.5, and 1.5 is halfway down from 10 to 4, so 7.
  // Times -1 and 9 lie outside the keys and take the first and last values.
  struct Case {
    float t, v;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {1.5f, 7}, {2, 4}, {9, 4}};
  for (const auto& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f) << "t=" << k.t;
}

TEST(AnimationCurveTest, SmoothKeysEaseAtTheEndsAndPassThroughMiddleKeysWithoutACorner) {
  AnimationCurve ends({{0, 0, KeyTangent::Smooth}, {1, 1, KeyTangent::Smooth}});
  EXPECT_NEAR(ends.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_LT(ends.Evaluate(0.1f), 0.1f);  // flat start: slower than a straight line
  EXPECT_GT(ends.Evaluate(0.9f), 0.9f);

  AnimationCurve mid({{0, 0, KeyTangent::Smooth}, {1, 1, KeyTangent::Smooth}, {2, 2, KeyTangent::Smooth}});
  float h = 1e-3f;
  // One-sided slopes just before and just after the middle key; if they differ, the curve has a
  // corner there. The neighbours give (2 - 0) / (2 - 0) = 1 as the expected slope.
  float left = (mid.Evaluate(1) - mid.Evaluate(1 - h)) / h;
  float right = (mid.Evaluate(1 + h) - mid.Evaluate(1)) / h;
  EXPECT_NEAR(left, right, 1e-2f);
  EXPECT_NEAR(left, 1.0f, 1e-2f);  // the slope through both neighbours
}

TEST(AnimationCurveTest, StepKeysHoldTheirValueUntilTheNextKey) {
  AnimationCurve c({{0, 1, KeyTangent::Step}, {0.5f, 0, KeyTangent::Step}, {1, 1, KeyTangent::Step}});
  EXPECT_EQ(c.Evaluate(0.49f), 1);
  // A key's own time already belongs to that key, so the value switches at exactly 0.5, not after
  // it.
  EXPECT_EQ(c.Evaluate(0.5f), 0);
  EXPECT_EQ(c.Evaluate(0.99f), 0);
  EXPECT_EQ(c.Evaluate(1), 1);
}

class ClipFileTest : public anim_test::AnimFixture {};

TEST_F(ClipFileTest, ReadsCurvesEventsAndDefaultsLengthToTheLastKeyOrEvent) {
  // No length is given: the last key is at 0.75 and the last event at 0.9, so the length becomes
  // 0.9. The events are listed out of order on purpose, to show the sorting.
  Clip("Swim", R"({"loop": true,
    "curves": [{"path": "Body/Tail", "property": "angle", "tangent": "smooth", "keys": [[0, 0], [0.5, 15], [0.75, 0, "linear"]]},
               {"property": "active", "keys": [[0, 1], [0.2, 0]]}],
    "events": [{"time": 0.9, "name": "On_Event", "argument": "b"}, {"time": 0.1, "name": "Tick"}]})");
  auto clip = tw::AnimationClip::Load("Swim");
  EXPECT_EQ(clip->Name(), "Swim");
  EXPECT_TRUE(clip->Loop());
  EXPECT_FLOAT_EQ(clip->Length(), 0.9f);
  ASSERT_EQ(clip->Curves().size(), 2u);
  EXPECT_EQ(clip->Curves()[0].path, "Body/Tail");
  EXPECT_EQ(clip->Curves()[0].curve.Keys()[1].tangent, KeyTangent::Smooth);
  // The third element of a key overrides the tangent set for the whole curve.
  EXPECT_EQ(clip->Curves()[0].curve.Keys()[2].tangent, KeyTangent::Linear);
  EXPECT_EQ(clip->Curves()[1].curve.Keys()[0].tangent, KeyTangent::Step);  // the active flag never blends
  ASSERT_EQ(clip->Events().size(), 2u);
  EXPECT_EQ(clip->Events()[0].name, "Tick");  // sorted by time
  EXPECT_EQ(clip->Events()[1].argument, "b");
  EXPECT_EQ(tw::AnimationClip::Load("Animations/Swim"), clip);  // cached under its resource path
}

TEST_F(ClipFileTest, MalformedClipsFailNamingTheField) {
  // A bad key is named by its index: in the unsorted list 0.5 follows 1, so keys[2] is at fault.
  // An event past the clip's length is reported against the whole events list instead.
  struct Case {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({"length": 0})", "length"},
      {R"({"curves": [{"property": "colour", "keys": [[0, 1]]}]})", "curves[0].property"},
      {R"({"curves": [{"property": "angle", "keys": []}]})", "curves[0].keys"},
      {R"({"curves": [{"property": "angle", "keys": [[0, 1], [1, 2], [0.5, 3]]}]})", "curves[0].keys[2]"},
      {R"({"curves": [{"property": "angle", "keys": [[0, "a"]]}]})", "curves[0].keys[0]"},
      {R"({"curves": [{"property": "angle", "keys": [[0, 1, "bouncy"]]}]})", "curves[0].keys[0]"},
      {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].name"},
      {R"({"length": 1, "events": [{"time": 2, "name": "x"}]})", "events"},
      {R"({"loop": 1, "length": 1})", "loop"},
  };
  for (const auto& c : cases) {
    try {
      tw::AnimationClip::FromJson(nlohmann::json::parse(c.json), "Bad.json", "Bad");
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const tw::ContentError& e) {
      EXPECT_EQ(e.File(), "Bad.json");
      EXPECT_EQ(e.Field(), c.field) << c.json;
    }
  }
}

TEST_F(ClipFileTest, MalformedControllersFailNamingTheField) {
  // Reading a controller also loads the clips its states name, so this one must exist, or the
  // cases using it would fail on the clip file instead of the tested field.
  Clip("A", R"({"length": 1})");
  // For a repeated name the second state is the one reported. With layers, the path starts at the
  // layer, so both indices are needed to find the state.
  struct Case {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({"states": []})", "states"},
      {R"({"states": [{"name": "a", "clip": "A"}, {"name": "a", "clip": "A"}]})", "states[1].name"},
      {R"({"states": [{"name": "a", "clip": "A", "next": "b"}]})", "states[0].next"},
      {R"({"states": [{"name": "a", "speed": -1}]})", "states[0].speed"},
      {R"({"default": "z", "states": [{"name": "a"}]})", "default"},
      {R"({"layers": [{"states": [{"name": "a"}]}, {"states": [{"clip": "A"}]}]})",
       "layers[1].states[0].name"},
  };
  for (const auto& c : cases) {
    try {
      tw::AnimatorController::FromJson(nlohmann::json::parse(c.json), "Bad.json");
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const tw::ContentError& e) {
      EXPECT_EQ(e.Field(), c.field) << c.json;
    }
  }
  // A state's missing clip file is named by its own file.
  try {
    tw::AnimatorController::FromJson(nlohmann::json::parse(R"({"states": [{"name": "a", "clip": "Nope"}]})"),
                                     "C.json");
    ADD_FAILURE();
  } catch (const tw::ContentError& e) {
    // Only part of the path is compared, which leaves room for a folder in front of it.
    EXPECT_NE(e.File().find("Animations/Nope.json"), std::string::npos) << e.what();
  }
}

}  // namespace
