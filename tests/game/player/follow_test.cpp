// The path ring: lookups along the path, its ends, wrapping after 1000 points, and reuse.
#include "game/player/follow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/runtime.h"

namespace tidewell {
namespace {

constexpr float Eps = 1e-4f;

void ExpectNear(tw::Vec2 got, tw::Vec2 want) {
  EXPECT_NEAR(got.x, want.x, Eps);
  EXPECT_NEAR(got.y, want.y, Eps);
}

class FollowTest : public ::testing::Test {
 protected:
  tw::Runtime rt;
  Follow follow;
};

TEST_F(FollowTest, EmptyAndSinglePoint) {
  EXPECT_EQ(follow.Capacity(), 1000);
  EXPECT_EQ(follow.Count(), 0);
  ExpectNear(follow.GetPositionFromEnd(1), {0, 0});
  follow.AddPosition({2, 3});
  for (float d : {0.0f, 0.5f, 100.0f}) ExpectNear(follow.GetPositionFromEnd(d), {2, 3});
}

TEST_F(FollowTest, PositionsAlongAnLShapedPath) {
  // (0,0) -> (0,2) -> (3,2): length 5.
  follow.AddPosition({0, 0});
  follow.AddPosition({0, 1});
  follow.AddPosition({0, 2});
  follow.AddPosition({3, 2});
  struct Case {
    float distance;
    tw::Vec2 want;
  } cases[] = {
      {0, {3, 2}},                     // the newest point
      {1, {2, 2}},                     // along the last segment
      {3, {0, 2}},                     // exactly at a corner
      {3.5f, {0, 1.5f}}, {5, {0, 0}},  // the whole path
      {9, {0, 0}},                     // beyond it: the oldest point
      {-2, {3, 2}},                    // a negative distance is the newest point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ExpectNear(follow.GetPositionFromEnd(c.distance), c.want);
  }
}

TEST_F(FollowTest, StandingStillAddsZeroLengthPoints) {
  follow.AddPosition({0, 0});
  follow.AddPosition({0, 1});
  for (int i = 0; i < 5; ++i) follow.AddPosition({0, 1});  // frames without change of place
  ExpectNear(follow.GetPositionFromEnd(0.25f), {0, 0.75f});
  ExpectNear(follow.GetPositionFromEnd(0), {0, 1});
}

TEST_F(FollowTest, OldestPointsAreOverwrittenAfterTheRingWraps) {
  // 1500 points 0.01 apart along x: only the newest 1000 (x = 5.00 .. 14.99) are kept.
  for (int i = 0; i < 1500; ++i) follow.AddPosition({i * 0.01f, 0});
  EXPECT_EQ(follow.Count(), 1000);
  ExpectNear(follow.GetPositionFromEnd(0), {14.99f, 0});
  ExpectNear(follow.GetPositionFromEnd(2.5f), {12.49f, 0});
  // Lookups across the wrap of the ring's storage and beyond the kept path.
  ExpectNear(follow.GetPositionFromEnd(9.0f), {5.99f, 0});
  ExpectNear(follow.GetPositionFromEnd(9.99f), {5.0f, 0});
  // A chain longer than the kept path bunches at the oldest kept point.
  ExpectNear(follow.GetPositionFromEnd(12.0f), {5.0f, 0});
  ExpectNear(follow.GetPositionFromEnd(50.0f), {5.0f, 0});
}

TEST_F(FollowTest, ResetEmptiesTheRingForTheNextRun) {
  for (int i = 0; i < 1200; ++i) follow.AddPosition({0, i * 0.1f});
  follow.Reset();
  EXPECT_EQ(follow.Count(), 0);
  follow.AddPosition({5, 5});
  follow.AddPosition({5, 6});
  // Nothing of the old run is found behind the new path.
  ExpectNear(follow.GetPositionFromEnd(3), {5, 5});
  ExpectNear(follow.GetPositionFromEnd(0.5f), {5, 5.5f});
}

// The look-up as a plain walk back from the newest point, kept to hold the quick search to it.
tw::Vec2 WalkBack(const std::vector<tw::Vec2>& added, size_t capacity, float distance) {
  const size_t first = added.size() > capacity ? added.size() - capacity : 0;
  std::vector<float> along(added.size(), 0);
  for (size_t i = 1; i < added.size(); ++i)
    along[i] = along[i - 1] + tw::Vec2::Distance(added[i - 1], added[i]);
  const float target = std::max(0.0f, along.back() - distance);
  size_t k = added.size() - 1;
  while (k > first && along[k] > target) --k;
  if (along[k] > target || k + 1 == added.size()) return added[k];
  if (along[k + 1] == along[k]) return added[k + 1];
  const float t = std::clamp((target - along[k]) / (along[k + 1] - along[k]), 0.0f, 1.0f);
  return tw::Vec2::Lerp(added[k], added[k + 1], t);
}

TEST_F(FollowTest, EveryLookupMatchesAWalkAlongThePath) {
  // A wavy path with pauses (runs of equal points), over more than one turn of the ring.
  Follow small(64);
  std::vector<tw::Vec2> added;
  for (int i = 0; i < 150; ++i) {
    const tw::Vec2 p = i % 7 < 2 && i > 0 ? added.back() : tw::Vec2{std::sin(i * 0.3f) * 2, i * 0.05f};
    small.AddPosition(p);
    added.push_back(p);
    if (i != 0 && i != 1 && i != 63 && i != 64 && i != 100 && i != 127 && i != 149) continue;
    for (float d = -0.5f; d < 12; d += 0.0625f) {
      const tw::Vec2 got = small.GetPositionFromEnd(d), want = WalkBack(added, 64, d);
      ASSERT_EQ(got.x, want.x) << "point " << i << ", distance " << d;
      ASSERT_EQ(got.y, want.y) << "point " << i << ", distance " << d;
    }
  }
}

}  // namespace
}  // namespace tidewell
