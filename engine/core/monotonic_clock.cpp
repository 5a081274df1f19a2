// The system's boot-time clock where there is one (it counts suspension), else the steady clock.
#include "engine/core/monotonic_clock.h"

#include <time.h>

#include <atomic>
#include <chrono>

namespace tw {
namespace {

double SystemSeconds() {
#ifdef CLOCK_BOOTTIME
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
#endif
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::atomic<double (*)()> g_clock{nullptr};

}  // namespace

double MonotonicSeconds() {
  double (*clock)() = g_clock.load(std::memory_order_acquire);
  return clock ? clock() : SystemSeconds();
}

void SetMonotonicClock(double (*clock)()) { g_clock.store(clock, std::memory_order_release); }

}  // namespace tw
