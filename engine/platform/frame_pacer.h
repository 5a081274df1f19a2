// Frame pacing for the window: frames come at the display's refresh rate, whether presenting
// waits for the display (vsync) or not.
//
// With working vsync, presenting blocks until the display takes the picture, so the pacer adds
// nothing (waiting on top would miss refreshes). Without vsync, or when a driver claims it but
// presents at once (software renderers, some virtual displays), the pacer waits out the rest of the
// display's period. The game's time is the measured frame time either way, so a faster display
// gives smoother frames, never a faster game.
#pragma once

#include <cstdint>

namespace tw {

class FramePacer {
 public:
  /// Frames measured before deciding whether claimed vsync really waits.
  static constexpr int ProbeFrames = 30;

  /// `refreshHz` below 1 counts as 60; `vsync`: the renderer says presenting waits for the display.
  FramePacer(int refreshHz, bool vsync);

  /// The display's rate changed (the window moved to another display).
  void SetRefreshRate(int refreshHz);
  /// Seconds per refresh.
  double Period() const { return period_; }
  /// True while presenting is trusted to do the waiting.
  bool WaitsOnVsync() const { return vsync_; }

  /// After presenting the frame that began at `frameStart` (seconds; `now` is the time now): how
  /// many seconds to wait before the next frame begins. Never negative.
  double WaitAfterPresent(double frameStart, double now);

 private:
  double period_;
  bool vsync_;
  bool probing_;
  int probed_ = 0;
  double probeStart_ = -1;
};

/// Frame-to-frame times of a windowed run, for the --frame-stats report. Fixed size: no allocation.
class FrameTimeStats {
 public:
  static constexpr int Capacity = 60 * 60 * 10;  ///< ten minutes at 60 Hz; later frames are dropped

  void Add(double seconds);
  int Count() const { return count_; }
  /// Mean, standard deviation, smallest and largest of the times added, and the 1st and 99th
  /// percentiles, in milliseconds.
  struct Summary {
    double mean = 0, stddev = 0, min = 0, max = 0, p1 = 0, p99 = 0;
  };
  Summary Summarise() const;

 private:
  float times_[Capacity] = {};
  int count_ = 0;
};

}  // namespace tw
