// A thread-local log: the windowed loop keeps one on its own thread, painters on other threads
// note nothing.
#include "engine/render/paint_log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace tw {

namespace {
// Records the paint work of a thread that has set a log, with a fixed number of entries and
// running totals. PaintTimer reads the clock only when a log is set at its construction.
thread_local PaintLog* t_log = nullptr;

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

PaintLog* PaintLog::Current() { return t_log; }
void PaintLog::SetCurrent(PaintLog* log) { t_log = log; }

void PaintLog::Note(std::string_view kind, std::string_view name, float scale, double ms) {
  totalMs_ += ms;
  // The counter rises even when the entries are full: a 13th note makes Count() 13 and adds its
  // time, but stores no text.
  if (count_++ >= Capacity) return;
  Entry& e = entries_[count_ - 1];
  // Names are cut to 56 - 24 = 32 characters, leaving room for the kind and the scale.
  const int n = static_cast<int>(std::min(name.size(), sizeof e.what - 24));
  if (scale >= 0)
    std::snprintf(e.what, sizeof e.what, "%.*s %.*s@%g", static_cast<int>(kind.size()), kind.data(), n,
                  name.data(), static_cast<double>(scale));
  else
    std::snprintf(e.what, sizeof e.what, "%.*s %.*s", static_cast<int>(kind.size()), kind.data(), n,
                  name.data());
  e.ms = static_cast<float>(ms);
}

PaintTimer::PaintTimer() : start_(t_log ? NowNs() : 0) {}

double PaintTimer::Ms() const { return start_ ? static_cast<double>(NowNs() - start_) / 1e6 : 0; }

}  // namespace tw
