// The runtime's clocks as seen by game code: frame time, scaled and unscaled.
#pragma once

namespace tw {

struct FrameTime {
  float deltaTime = 0;          ///< seconds of this frame, times timeScale
  float unscaledDeltaTime = 0;  ///< seconds of this frame, real time (clamped)
  double time = 0;              ///< scaled seconds since start
  double unscaledTime = 0;      ///< real seconds since start, as the frames measured them
  double realtimeSinceStartup = 0;
  int frameCount = 0;   ///< frames begun so far; the first frame is 1
  float timeScale = 1;  ///< applied to deltaTime; 0 freezes scaled time
};

}  // namespace tw
