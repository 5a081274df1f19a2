// A clock that neither goes back nor stops with the frames: for spans of real time that must
// survive stalled frames and a device asleep (the per-frame clocks are clamped to 1/3 s).
#pragma once

namespace tw {

/// Seconds since an arbitrary start. Counts on while frames stall and, where the system offers
/// it, while the device is suspended. Safe from any thread.
double MonotonicSeconds();

/// Replaces the clock for tests; nullptr restores the system's. Main thread only.
void SetMonotonicClock(double (*clock)());

}  // namespace tw
