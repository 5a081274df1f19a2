// What one thread painted, read from the sprite cache or uploaded, so that a report of slow frames
// can say what took the time. Off (and free) unless the thread keeps a log.
#pragma once

#include <string_view>

namespace tw {

class PaintLog {
 public:
  struct Entry {
    char what[56];  ///< e.g. "painted rock1@1", "read bg_world1@0.5", "upload 128x128"
    float ms;       ///< wall time it took
  };
  static constexpr int Capacity = 12;  ///< entries kept per frame; the rest are only counted

  /// The calling thread's log, or nullptr when it keeps none (the default).
  static PaintLog* Current();
  /// Makes `log` the calling thread's log (nullptr stops it). The log must outlive that.
  static void SetCurrent(PaintLog* log);

  /// Notes `kind name@scale` (no scale when negative) taking `ms`. No allocation.
  void Note(std::string_view kind, std::string_view name, float scale, double ms);
  void Clear() {
    count_ = 0;
    totalMs_ = 0;
  }
  /// Everything noted since the last Clear, kept or not.
  int Count() const { return count_; }
  const Entry& At(int i) const { return entries_[i]; }
  int Kept() const { return count_ < Capacity ? count_ : Capacity; }
  /// The total time of what was noted, kept or not.
  double TotalMs() const { return totalMs_; }

 private:
  Entry entries_[Capacity]{};
  int count_ = 0;
  double totalMs_ = 0;
};

/// Times what follows it, when the calling thread keeps a log (else reads no clock).
class PaintTimer {
 public:
  PaintTimer();
  /// Milliseconds since it was made; 0 without a log.
  double Ms() const;

 private:
  long long start_ = 0;  // steady-clock ns; 0 when no log is kept
};

}  // namespace tw
