// Easing curves at known fractions, their end points, and their names in content.
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/fields.h"

namespace tw {
namespace {

// Values worked out by hand from the curves' definitions.
TEST(EaseTest, ValuesAtQuarterFractions) {
  // Each row holds the expected results at a quarter, half and three quarters of the way. For
  // OutQuad at 0.25 that is 1 - 0.75 * 0.75 = 0.4375.
  struct Case {
    EaseType ease;
    float at25, at50, at75;
  };
  // In and out variants mirror each other, which helps when adding a row: InBack at 0.25 is 1
  // minus OutBack at 0.75, so 1 - 1.0641366 = -0.0641366. The back curves leave the range from 0
  // to 1 on purpose.
  const Case cases[] = {
      {EaseType::Linear, 0.25f, 0.5f, 0.75f},
      {EaseType::InQuad, 0.0625f, 0.25f, 0.5625f},
      {EaseType::OutQuad, 0.4375f, 0.75f, 0.9375f},
      {EaseType::InOutQuad, 0.125f, 0.5f, 0.875f},
      {EaseType::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
      {EaseType::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
      {EaseType::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
      {EaseType::InCubic, 0.015625f, 0.125f, 0.421875f},
      {EaseType::OutCubic, 0.578125f, 0.875f, 0.984375f},
      {EaseType::InOutCubic, 0.0625f, 0.5f, 0.9375f},
      {EaseType::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
      {EaseType::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
      {EaseType::OutQuint, 0.7626953f, 0.96875f, 0.9990234f},
      {EaseType::OutExpo, 0.8232233f, 0.96875f, 0.9944757f},
      {EaseType::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
      {EaseType::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
      {EaseType::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
      {EaseType::OutBounce, 0.47265625f, 0.765625f, 0.97265625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Ease::Name(c.ease)));
    EXPECT_NEAR(Ease::Evaluate(c.ease, 0.25f), c.at25, 2e-6f);
    EXPECT_NEAR(Ease::Evaluate(c.ease, 0.5f), c.at50, 2e-6f);
    EXPECT_NEAR(Ease::Evaluate(c.ease, 0.75f), c.at75, 2e-6f);
  }
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
  // Walking up to Count picks up new curves by themselves, provided the enumerators stay
  // contiguous from zero and Count stays last.
  for (int i = 0; i < static_cast<int>(EaseType::Count); ++i) {
    auto ease = static_cast<EaseType>(i);
    SCOPED_TRACE(std::string(Ease::Name(ease)));
    EXPECT_NEAR(Ease::Evaluate(ease, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(Ease::Evaluate(ease, 1), 1.0f, 1e-5f);
  }
}

TEST(EaseTest, FractionsOutsideZeroToOneAreNotClamped) {
  // A pre-game level gives a negative fraction that must enter the curve unchanged.
  EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::Linear, -0.5f), -0.5f);
  // Squaring -0.5 gives 0.25, where a clamped fraction would give 0. The next line gets 1 - (1 -
  // 2) * (1 - 2) = 0, where clamping would give 1.
  EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::InQuad, -0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::OutQuad, 2.0f), 0.0f);
  // The blend is 2 + (6 - 2) * -0.5 = 0, so the result may lie before the start value.
  EXPECT_FLOAT_EQ(Ease::Value(EaseType::Linear, 2, 6, -0.5f), 0.0f);
}

TEST(EaseTest, ValueBlendsFromStartToEnd) {
  // OutQuad at one half is 0.75, so the value is 10 + (0 - 10) * 0.75 = 2.5.
  EXPECT_FLOAT_EQ(Ease::Value(EaseType::OutQuad, 10, 0, 0.5f), 2.5f);
  EXPECT_FLOAT_EQ(Ease::Value(EaseType::InQuad, 1, 3, 1), 3.0f);
}

TEST(EaseTest, NamesParseBackAndIgnoreCase) {
  for (int i = 0; i < static_cast<int>(EaseType::Count); ++i) {
    auto ease = static_cast<EaseType>(i);
    // Count is no real curve, so a Parse that reports success without writing its output is caught
    // by the comparison.
    EaseType parsed = EaseType::Count;
    ASSERT_TRUE(Ease::Parse(Ease::Name(ease), parsed)) << Ease::Name(ease);
    EXPECT_EQ(parsed, ease);
  }
  // The loop above would accept any spelling on which Name and Parse agree. This table pins the
  // literal names that content uses, and its last two rows pin the case rule.
  const std::pair<std::string_view, EaseType> names[] = {
      {"Linear", EaseType::Linear},       {"InQuad", EaseType::InQuad},     {"OutQuad", EaseType::OutQuad},
      {"InOutQuad", EaseType::InOutQuad}, {"OutSine", EaseType::OutSine},   {"OutBack", EaseType::OutBack},
      {"OutCubic", EaseType::OutCubic},   {"OutQuart", EaseType::OutQuart}, {"outquad", EaseType::OutQuad},
      {"INOUTQUAD", EaseType::InOutQuad},
  };
  for (const auto& [name, ease] : names) {
    EaseType parsed = EaseType::Count;
    EXPECT_TRUE(Ease::Parse(name, parsed)) << name;
    EXPECT_EQ(parsed, ease) << name;
  }
  EaseType untouched = EaseType::OutBack;
  // The name begins with the valid "OutQuad", so matching a mere prefix would wrongly succeed. A
  // failed parse must also leave the output as it was.
  EXPECT_FALSE(Ease::Parse("OutQuadratic", untouched));
  EXPECT_FALSE(Ease::Parse("", untouched));
  EXPECT_EQ(untouched, EaseType::OutBack);
}

TEST(EaseTest, ReadsNamesFromContentFields) {
  nlohmann::json j = {{"ease", "InOutQuad"}, {"bad", "Wobbly"}, {"number", 3}, {"none", nullptr}};
  Fields fields(&j, "Prefabs/Squid");
  EaseType e = EaseType::Linear;
  Ease::Read(fields, "ease", e);
  EXPECT_EQ(e, EaseType::InOutQuad);
  // A missing key and an explicit null both keep the caller's current value, which is how a
  // default survives. Since e already holds InOutQuad, a reset to Linear would show.
  Ease::Read(fields, "missing", e);
  Ease::Read(fields, "none", e);
  EXPECT_EQ(e, EaseType::InOutQuad);
  // Written as try and catch because the error's contents matter too: it has to name the file
  // given to Fields and the offending key. FAIL covers the case where nothing is thrown.
  try {
    Ease::Read(fields, "bad", e);
    FAIL() << "an unknown curve must fail";
  } catch (const ContentError& err) {
    EXPECT_EQ(err.File(), "Prefabs/Squid");
    EXPECT_EQ(err.Field(), "bad");
  }
  // A value of the wrong JSON type is an error like an unknown name, and neither failed read may
  // change e.
  EXPECT_THROW(Ease::Read(fields, "number", e), ContentError);
  EXPECT_EQ(e, EaseType::InOutQuad);
}

}  // namespace
}  // namespace tw
