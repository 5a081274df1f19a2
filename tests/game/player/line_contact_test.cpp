// The hole tests of a line contact: strict bounds for hits, grazes and perfects.
#include "game/player/line_contact.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tidewell::JudgeLineContact;
using State = tidewell::Line::BreakState;

float Above(float v) { return std::nextafter(v, 1e9f); }
float Below(float v) { return std::nextafter(v, -1e9f); }

TEST(LineContactTest, HitUnlessMoreThanThreeTenthsOfTheRadiusInsideBothEnds) {
  const float r = 0.5f;
  const float m = 0.3f * r;  // the same product the judgement forms
  const float x = 2.0f;
  const struct {
    float left, right;
    bool hit;
  } cases[] = {
      {x - m, x + 10, true},                                    // exactly 0.3 radius from the left end
      {Below(x - m), x + 10, false},                            // just more than that
      {x - 10, x + m, true},                                    // exactly 0.3 radius from the right end
      {x - 10, Above(x + m), false}, {x + 0.1f, x + 10, true},  // left of the hole altogether
      {x - 10, x - 0.1f, true},                                 // right of the hole altogether
      {x - 0.1f, x + 0.1f, true},  // a hole narrower than 0.6 radius cannot be passed
  };
  for (const auto& c : cases)
    EXPECT_EQ(JudgeLineContact(x, r, c.left, c.right, 0.1f).hit, c.hit) << c.left << " .. " << c.right;
}

TEST(LineContactTest, BreakStateByDistanceToTheEndsAndTheMiddle) {
  // Hole from -2 to 2, radius 1: graze zones reach to -1 and 1; perfect within 0.25 of 0.
  const float r = 1, left = -2, right = 2, perfect = 0.25f;
  const struct {
    float x;
    State state;
    int side;
  } cases[] = {
      {Above(-1.0f), State::Standard, 0},  // just outside the left graze zone
      {-1.0f, State::Standard, 0},         // exactly one radius from the left end: not a graze
      {Below(-1.0f), State::GrazeLeft, 1},
      {-1.6f, State::GrazeLeft, 1},
      {1.0f, State::Standard, 0},
      {Above(1.0f), State::GrazeRight, -1},
      {1.6f, State::GrazeRight, -1},
      {0.0f, State::Perfect, 0},
      {Below(0.25f), State::Perfect, 0},
      {0.25f, State::Standard, 0},  // exactly the perfect distance is
                                    // not perfect
      {-0.25f, State::Standard, 0},
      {Above(-0.25f), State::Perfect, 0},
  };
  for (const auto& c : cases) {
    auto got = JudgeLineContact(c.x, r, left, right, perfect);
    EXPECT_FALSE(got.hit) << c.x;
    EXPECT_EQ(got.state, c.state) << c.x;
    EXPECT_EQ(got.side, c.side) << c.x;
  }
}

TEST(LineContactTest, NarrowHoleGrazesLeftWithoutATurn) {
  // Both ends within one radius: the left graze wins and the two sides cancel.
  auto got = JudgeLineContact(0, 1, -0.5f, 0.5f, 0.1f);
  EXPECT_FALSE(got.hit);
  EXPECT_TRUE(got.nearLeft);
  EXPECT_TRUE(got.nearRight);
  EXPECT_EQ(got.state, State::GrazeLeft);
  EXPECT_EQ(got.side, 0);
}

TEST(LineContactTest, PerfectMeasuredFromTheMiddleOfAnOffsetHole) {
  auto got = JudgeLineContact(3.1f, 0.4f, 2.0f, 4.0f, 0.2f);
  EXPECT_EQ(got.state, State::Perfect);
  EXPECT_EQ(JudgeLineContact(2.7f, 0.4f, 2.0f, 4.0f, 0.2f).state, State::Standard);
}

}  // namespace
