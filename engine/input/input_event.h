// Raw input as a queue of events {frame, type, finger, x, y}: the window pump, tests and the bot push
// into it, the gesture layer drains it at the start of each frame; the same events can be recorded
// and replayed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

enum class InputEventType : uint8_t {
  Down,  ///< a finger (or the mouse button: finger 0) touched the screen at (x, y)
  Move,  ///< a finger that is down moved to (x, y)
  Up,    ///< a finger left the screen at (x, y)
  Back,  ///< the system back key (Escape on the desktop) went down; finger, x and y unused
};

/// Frame stamp meaning "the next frame the gesture layer runs" (what the window pump uses).
inline constexpr int NextInputFrame = -1;

/// One raw input event. Positions are window pixels, origin at the top-left corner, y down, as the
/// window reports them.
struct InputEvent {
  int frame = NextInputFrame;  ///< frame (Runtime frameCount, first frame 1) whose input step takes it
  InputEventType type = InputEventType::Down;
  int finger = 0;  ///< 0..MaxFingers-1; the mouse is finger 0
  float x = 0;     ///< pixels from the left edge
  float y = 0;     ///< pixels from the top edge
  bool operator==(const InputEvent&) const = default;
};

/// Events waiting for their frame, kept in push order within a frame. Pushing allocates only when
/// the queue grows past its largest size so far.
class InputQueue {
 public:
  /// Adds an event; one stamped for an earlier frame than one already queued is taken in the same
  /// order it was pushed (the gesture layer takes every event whose frame has come).
  void Push(const InputEvent& e) { events_.push_back(e); }
  void Push(InputEventType type, int finger, float x, float y, int frame = NextInputFrame) {
    events_.push_back({frame, type, finger, x, y});
  }
  /// Pushes every event of a recording (a replay), each stamped `frameOffset` frames later than it
  /// was recorded (events stamped NextInputFrame keep that stamp).
  void PushAll(const std::vector<InputEvent>& events, int frameOffset = 0) {
    for (InputEvent e : events) {
      if (e.frame != NextInputFrame) e.frame += frameOffset;
      events_.push_back(e);
    }
  }

  /// Moves the events due at `frame` (stamped NextInputFrame or a frame <= `frame`) into `out`
  /// (appended, push order kept, NextInputFrame replaced by `frame`); later ones stay.
  void TakeDue(int frame, std::vector<InputEvent>& out) {
    size_t keep = 0;
    for (size_t i = 0; i < events_.size(); ++i) {
      InputEvent e = events_[i];
      if (e.frame == NextInputFrame || e.frame <= frame) {
        e.frame = frame;
        out.push_back(e);
      } else {
        events_[keep++] = e;
      }
    }
    events_.resize(keep);
  }
  size_t Size() const { return events_.size(); }
  bool Empty() const { return events_.empty(); }
  void Clear() { events_.clear(); }

 private:
  std::vector<InputEvent> events_;
};

/// Maps the platform's touch ids (any 64-bit value) to finger indexes: a new touch gets the lowest
/// free index, so one finger alone is always 0. Used by the window pump for real touch events.
class FingerMap {
 public:
  static constexpr int MaxFingers = 10;

  /// The index for a new touch `id`, or -1 when every index is taken.
  int Begin(int64_t id) {
    if (int f = Find(id); f >= 0) return f;
    for (int f = 0; f < MaxFingers; ++f)
      if (!used_[f]) {
        used_[f] = true;
        ids_[f] = id;
        return f;
      }
    return -1;
  }
  /// The index of a touch that began, or -1.
  int Find(int64_t id) const {
    for (int f = 0; f < MaxFingers; ++f)
      if (used_[f] && ids_[f] == id) return f;
    return -1;
  }
  /// Frees the index of `id`; returns it, or -1 when the touch was unknown.
  int End(int64_t id) {
    int f = Find(id);
    if (f >= 0) used_[f] = false;
    return f;
  }
  void Reset() { used_.fill(false); }

 private:
  std::array<int64_t, MaxFingers> ids_{};
  std::array<bool, MaxFingers> used_{};
};

}  // namespace tw
