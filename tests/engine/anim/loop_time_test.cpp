// The looping clip's time and the curve's remembered segment are shortcuts: both must answer bit for
// bit what the library remainder and the full key search answer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/loop_time.h"
#include "engine/core/float_bits.h"

namespace {

uint64_t Bits(double v) { return tw::DoubleBits(v); }

TEST(LoopRemainder, MatchesTheLibraryRemainderBitForBit) {
  std::mt19937_64 rng(14);
  const float lengths[] = {1.0f, 0.1f, 1.0f / 3, 0.7333f, 2.5f, 1e-3f, 37.0f};
  for (float lf : lengths) {
    const double length = lf;
    SCOPED_TRACE(length);
    std::uniform_real_distribution<double> spread(0.0, 5000.0 * length);
    // Frame times summed the way a layer sums them, so the times have the bits of real play.
    double t = 0;
    std::uniform_real_distribution<float> frame(0.001f, 0.05f);
    for (int i = 0; i < 20000; ++i) {
      t += static_cast<double>(frame(rng));
      ASSERT_EQ(Bits(tw::LoopRemainder(t, length)), Bits(std::fmod(t, length))) << t;
      const double u = spread(rng);
      ASSERT_EQ(Bits(tw::LoopRemainder(u, length)), Bits(std::fmod(u, length))) << u;
    }
    // Whole passes and their neighbours, where the quotient's rounding is one off.
    for (int n = 1; n < 3000; n += 7) {
      const double at = n * length;
      for (double v : {at, std::nextafter(at, 0.0), std::nextafter(at, 1e300)})
        ASSERT_EQ(Bits(tw::LoopRemainder(v, length)), Bits(std::fmod(v, length))) << v;
    }
  }
}

TEST(LoopRemainder, OddTimesGoToTheLibrary) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  const double cases[][2] = {{-0.0, 1},  {-2.5, 1}, {1e30, 1}, {Inf, 1},
                             {2.5, nan}, {nan, 1},  {2.5, 0},  {0.25, Inf}};
  for (const auto& c : cases) {
    const double got = tw::LoopRemainder(c[0], c[1]), want = std::fmod(c[0], c[1]);
    if (std::isnan(want))
      EXPECT_TRUE(std::isnan(got)) << c[0] << " " << c[1];
    else
      EXPECT_EQ(Bits(got), Bits(want)) << c[0] << " " << c[1];
  }
}

TEST(CurveSegment, TheRememberedSegmentGivesTheSearchedValue) {
  using tw::KeyTangent;
  const tw::AnimationCurve curve({{0, 1},
                                  {0.2f, 3, KeyTangent::Smooth},
                                  {0.2f, -1},  // a jump
                                  {0.5f, 2, KeyTangent::Step},
                                  {0.9f, 0, KeyTangent::Smooth},
                                  {1.3f, 4}});
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> any(-0.5f, 1.8f);
  std::vector<float> times;
  for (float t = -0.1f; t < 1.5f; t += 0.0137f) times.push_back(t);  // forwards
  for (float t = 1.5f; t > -0.1f; t -= 0.0291f) times.push_back(t);  // backwards
  for (int i = 0; i < 400; ++i) times.push_back(any(rng));           // jumps
  for (float k : {0.0f, 0.2f, 0.5f, 0.9f, 1.3f}) {                   // on the keys
    times.push_back(k);
    times.push_back(std::nextafter(k, -1.0f));
    times.push_back(std::nextafter(k, 2.0f));
  }
  times.push_back(std::nanf(""));
  uint32_t segment = 0;
  for (float t : times) {
    const float want = curve.Evaluate(t);
    ASSERT_EQ(tw::FloatBits(curve.Evaluate(t, segment)), tw::FloatBits(want)) << t;
  }
  uint32_t stale = 99;  // a segment left from a longer curve
  EXPECT_EQ(curve.Evaluate(0.7f, stale), curve.Evaluate(0.7f));
}

}  // namespace
