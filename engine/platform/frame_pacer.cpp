// Frame pacing and frame-time statistics.
#include "engine/platform/frame_pacer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {

namespace {
// Works out how long to wait after each present, and summarises recorded frame times. A pacer that
// starts with vsync on measures its first 30 frames and may then turn to waiting by itself for
// good. A rate below 1 is taken as 60 Hz, which keeps the division defined.
double PeriodOf(int hz) { return 1.0 / (hz >= 1 ? hz : 60); }
}  // namespace

FramePacer::FramePacer(int refreshHz, bool vsync)
    : period_(PeriodOf(refreshHz)), vsync_(vsync), probing_(vsync) {}

void FramePacer::SetRefreshRate(int refreshHz) { period_ = PeriodOf(refreshHz); }

double FramePacer::WaitAfterPresent(double frameStart, double now) {
  if (probing_) {
    // Claimed vsync that lets frames run much faster than the display is not vsync.
    if (probeStart_ < 0) probeStart_ = frameStart;
    if (++probed_ == ProbeFrames) {
      probing_ = false;
      const double perFrame = (now - probeStart_) / ProbeFrames;
      // At 60 Hz the period is 16.7 ms, so an average under 12.5 ms turns vsync off, and this same
      // call already returns a wait.
      if (perFrame < 0.75 * period_) vsync_ = false;
    }
  }
  if (vsync_) return 0;
  // A frame that overran its period gives 0; the lost time is not made up later.
  return std::max(0.0, period_ - (now - frameStart));
}

void FrameTimeStats::Add(double seconds) {
  if (count_ < Capacity) times_[count_++] = static_cast<float>(seconds);
}

FrameTimeStats::Summary FrameTimeStats::Summarise() const {
  Summary s;
  if (count_ == 0) return s;
  std::vector<double> ms(times_, times_ + count_);
  for (double& v : ms) v *= 1000.0;
  double sum = 0;
  for (double v : ms) sum += v;
  s.mean = sum / count_;
  double var = 0;
  for (double v : ms) var += (v - s.mean) * (v - s.mean);
  s.stddev = std::sqrt(var / count_);
  std::sort(ms.begin(), ms.end());
  s.min = ms.front();
  s.max = ms.back();
  // Nearest rank in the sorted times: with 101 frames, 0.99 gives index 99, one below the largest.
  auto at = [&](double q) { return ms[static_cast<size_t>(std::lround(q * (count_ - 1)))]; };
  s.p1 = at(0.01);
  s.p99 = at(0.99);
  return s;
}

}  // namespace tw
