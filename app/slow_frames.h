// A report of the windowed game's slow frames, asked for with TIDEWELL_SLOW_FRAMES_MS=MS: every frame
// whose main-thread CPU time passed MS milliseconds (2 when MS is not a positive number), with what
// the frame painted, read or uploaded, printed at the end as JSON lines. Nothing is measured
// without it.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/render/paint_log.h"

namespace tidewell::app {

class SlowFrames {
 public:
  static constexpr const char* Variable = "TIDEWELL_SLOW_FRAMES_MS";
  static constexpr size_t MaxFrames = 512;  ///< slow frames kept; later ones are only counted

  /// A report when the variable is set, else nullptr.
  static std::unique_ptr<SlowFrames> FromEnvironment();
  explicit SlowFrames(double overMs);
  ~SlowFrames();
  SlowFrames(const SlowFrames&) = delete;
  SlowFrames& operator=(const SlowFrames&) = delete;

  /// Around one frame on the main thread; `presented` counts the frames shown before this one.
  void Begin();
  void End(int frame, int presented);
  /// One line per slow frame, then {"slowFrames":N,"overMs":MS,"afterFirstPresent":M,"frames":F}.
  void Print(std::FILE* out) const;

 private:
  struct Frame {
    int frame = 0;
    bool afterFirstPresent = false;
    float cpuMs = 0, wallMs = 0, paintMs = 0;
    int noted = 0, kept = 0;
    tw::PaintLog::Entry entries[tw::PaintLog::Capacity]{};
  };
  double overMs_;
  tw::PaintLog log_;
  std::vector<Frame> frames_;
  int slow_ = 0, slowAfterFirst_ = 0, measured_ = 0;
  double cpuStart_ = 0, wallStart_ = 0;
};

}  // namespace tidewell::app
