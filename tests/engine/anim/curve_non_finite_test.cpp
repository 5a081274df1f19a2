// A curve asked for its value at a time that is not a number (an overflowed speed, say) answers
// a key's value instead of reading past its keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/animation_curve.h"
#include "engine/core/math.h"

namespace {

TEST(CurveNonFinite, ATimeThatIsNotANumberGivesAnEndValue) {
  constexpr float Inf = std::numeric_limits<float>::infinity();
  const float nan = std::nanf("");
  const tw::AnimationCurve one({{0, 4}});
  const tw::AnimationCurve three({{0, 1}, {0.5f, 2, tw::KeyTangent::Smooth}, {1, 3}});
  const tw::AnimationCurve stepped({{0, 1, tw::KeyTangent::Step}, {1, 3}});
  struct Case {
    const char* name;
    const tw::AnimationCurve& curve;
    float time, expected;
  };
  const Case cases[] = {
      {"one key, NaN", one, nan, 4},       {"three keys, NaN", three, nan, 1},
      {"three keys, +inf", three, Inf, 3}, {"three keys, -inf", three, -Inf, 1},
      {"stepped, NaN", stepped, nan, 1},   {"stepped, +inf", stepped, Inf, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.curve.Evaluate(c.time), c.expected);
  }
}

TEST(CurveNonFinite, ClampingToTheUnitRangeTurnsNaNIntoZero) {
  // Trail widths and other tables index with the clamped value.
  EXPECT_EQ(tw::math::Clamp01(std::nanf("")), 0.0f);
  EXPECT_EQ(tw::math::Clamp01(std::numeric_limits<float>::infinity()), 1.0f);
  EXPECT_EQ(tw::math::Clamp01(-std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_EQ(tw::math::Clamp01(0.25f), 0.25f);
}

}  // namespace
