// Thread CPU time, so that the painters' threads and the wait for the display do not count.
#include "app/slow_frames.h"

#include <cstdlib>
#include <ctime>

namespace tidewell::app {

namespace {
// Times each frame between Begin and End and keeps the details of slow ones for Print. Begin
// empties the paint log and stamps both clocks; End compares the CPU time spent with the threshold
// and copies the log before the next Begin clears it. The two must be called in pairs on one
// thread, because the CPU clock is the calling thread's own.
double Ms(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
}  // namespace

std::unique_ptr<SlowFrames> SlowFrames::FromEnvironment() {
  const char* value = std::getenv(Variable);
  if (!value) return nullptr;
  const double ms = std::strtod(value, nullptr);
  // Text that is no number reads as 0, so "abc" and "-1" both end up at 2.0, while "0.5" is kept.
  return std::make_unique<SlowFrames>(ms > 0 ? ms : 2.0);
}

SlowFrames::SlowFrames(double overMs) : overMs_(overMs) {
  frames_.reserve(MaxFrames);
  tw::PaintLog::SetCurrent(&log_);
}

// The current log is a member of this object, so it is withdrawn before that member is destroyed.
SlowFrames::~SlowFrames() { tw::PaintLog::SetCurrent(nullptr); }

void SlowFrames::Begin() {
  log_.Clear();
  cpuStart_ = Ms(CLOCK_THREAD_CPUTIME_ID);
  wallStart_ = Ms(CLOCK_MONOTONIC);
}

void SlowFrames::End(int frame, int presented) {
  const double cpu = Ms(CLOCK_THREAD_CPUTIME_ID) - cpuStart_;
  ++measured_;
  if (cpu <= overMs_) return;
  ++slow_;
  if (presented > 0) ++slowAfterFirst_;
  // The counters have already moved, so 600 slow frames give 512 frame lines in Print but
  // "slowFrames":600 in its last line.
  if (frames_.size() >= MaxFrames) return;
  Frame& f = frames_.emplace_back();
  f.frame = frame;
  f.afterFirstPresent = presented > 0;
  f.cpuMs = static_cast<float>(cpu);
  f.wallMs = static_cast<float>(Ms(CLOCK_MONOTONIC) - wallStart_);
  f.paintMs = static_cast<float>(log_.TotalMs());
  f.noted = log_.Count();
  f.kept = log_.Kept();
  for (int i = 0; i < f.kept; ++i) f.entries[i] = log_.At(i);
}

void SlowFrames::Print(std::FILE* out) const {
  for (const Frame& f : frames_) {
    std::fprintf(out,
                 "{\"slowFrame\":%d,\"afterFirstPresent\":%s,\"cpuMs\":%.3f,\"wallMs\":%.3f,\"paintMs\":%.3f,"
                 "\"noted\":%d,\"paints\":[",
                 f.frame, f.afterFirstPresent ? "true" : "false", static_cast<double>(f.cpuMs),
                 static_cast<double>(f.wallMs), static_cast<double>(f.paintMs), f.noted);
    for (int i = 0; i < f.kept; ++i)
      std::fprintf(out, "%s\"%s %.3fms\"", i ? "," : "", f.entries[i].what,
                   static_cast<double>(f.entries[i].ms));
    std::fprintf(out, "]}\n");
  }
  std::fprintf(out, "{\"slowFrames\":%d,\"overMs\":%g,\"afterFirstPresent\":%d,\"frames\":%d}\n", slow_,
               overMs_, slowAfterFirst_, measured_);
}

}  // namespace tidewell::app
