// Frame pacing: nothing added while vsync waits, the display's period otherwise, and claimed vsync
// that does not wait is found out.
#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw {
namespace {

// Runs `frames` frames that each take `work` seconds before presenting and `present` in it;
// returns the mean frame-to-frame time.
double MeanFrame(FramePacer& pacer, int frames, double work, double present) {
  double t = 0;
  for (int i = 0; i < frames; ++i) {
    const double start = t;
    t += work + present;
    t += pacer.WaitAfterPresent(start, t);
  }
  return t / frames;
}

TEST(FramePacer, WithoutVsyncFramesComeAtTheDisplayRate) {
  for (int hz : {60, 120, 144}) {
    FramePacer pacer(hz, false);
    EXPECT_NEAR(MeanFrame(pacer, 100, 0.002, 0), 1.0 / hz, 1e-9) << hz;
  }
  FramePacer unknown(0, false);
  EXPECT_DOUBLE_EQ(unknown.Period(), 1.0 / 60);
  // A frame longer than the period is not made longer still.
  FramePacer slow(60, false);
  EXPECT_DOUBLE_EQ(slow.WaitAfterPresent(1.0, 1.03), 0);
}

TEST(FramePacer, WorkingVsyncIsLeftToDoTheWaiting) {
  for (int hz : {60, 120, 144}) {
    FramePacer pacer(hz, true);
    // Presenting blocks until the refresh: the frame takes one period whatever the work.
    EXPECT_NEAR(MeanFrame(pacer, 200, 0.001, 1.0 / hz - 0.001), 1.0 / hz, 1e-9) << hz;
    EXPECT_TRUE(pacer.WaitsOnVsync()) << hz;
  }
}

TEST(FramePacer, ClaimedVsyncThatPresentsAtOnceIsPacedAfterTheProbe) {
  FramePacer pacer(60, true);
  MeanFrame(pacer, FramePacer::ProbeFrames, 0.001, 0);
  EXPECT_FALSE(pacer.WaitsOnVsync());
  EXPECT_NEAR(MeanFrame(pacer, 100, 0.001, 0), 1.0 / 60, 1e-9);
}

TEST(FramePacer, TheRateFollowsTheDisplay) {
  FramePacer pacer(60, false);
  pacer.SetRefreshRate(144);
  EXPECT_NEAR(MeanFrame(pacer, 10, 0.001, 0), 1.0 / 144, 1e-9);
}

TEST(FrameTimeStats, SummarisesInMilliseconds) {
  auto stats = std::make_unique<FrameTimeStats>();
  EXPECT_EQ(stats->Summarise().mean, 0);
  for (int i = 0; i < 99; ++i) stats->Add(1.0 / 60);
  stats->Add(0.05);
  const FrameTimeStats::Summary s = stats->Summarise();
  EXPECT_EQ(stats->Count(), 100);
  EXPECT_NEAR(s.min, 16.667, 1e-3);
  EXPECT_NEAR(s.max, 50, 1e-3);
  EXPECT_NEAR(s.mean, (99 * 16.6667 + 50) / 100, 1e-2);
  EXPECT_NEAR(s.p99, 16.667, 1e-3);
  EXPECT_GT(s.stddev, 3);
}

}  // namespace
}  // namespace tw
