// Every easing curve at a fraction that is not a finite number gives a finite value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/ease.h"

namespace {

TEST(EaseNonFinite, EveryCurveGivesAFiniteValue) {
  constexpr float Inf = std::numeric_limits<float>::infinity();
  for (int i = 0; i < static_cast<int>(tw::EaseType::Count); ++i) {
    const auto ease = static_cast<tw::EaseType>(i);
    SCOPED_TRACE(std::string(tw::Ease::Name(ease)));
    EXPECT_EQ(tw::Ease::Evaluate(ease, std::nanf("")), tw::Ease::Evaluate(ease, 0)) << "NaN is the start";
    EXPECT_EQ(tw::Ease::Evaluate(ease, -Inf), tw::Ease::Evaluate(ease, 0));
    EXPECT_EQ(tw::Ease::Evaluate(ease, Inf), tw::Ease::Evaluate(ease, 1));
  }
}

}  // namespace
