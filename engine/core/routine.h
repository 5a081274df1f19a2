// Resumable routines as C++20 coroutines, stepped once per frame by the runtime.
//
//   tw::Routine Blink(Sprite* s) {
//     co_await tw::Seconds{0.5f};          // scaled frame time (the runtime's time scale)
//     co_await tw::RealSeconds{1.0f};      // unscaled real time
//     co_await tw::NextFrame{};
//     co_await tw::EndOfFrame{};           // after rendering of this frame
//     co_await tw::Until{[&] { return done; }};
//     co_await OtherRoutine();             // runs it to its end, then continues
//   }
//
// Timing: a routine started with Component::StartRoutine runs at once up to its first wait.
// Waits on a frame, on time or on a condition are checked after every component's update (never in
// the frame the wait began); EndOfFrame waits resume after rendering. A routine stops, without
// running further, when its component's object is deactivated or destroyed, or the component is.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace tw {

/// A clock a routine can wait on (a time line under a global clock, for instance).
class TimeSource {
 public:
  /// Routines still waiting on this clock stop: their clock is gone.
  virtual ~TimeSource();
  /// Seconds on this clock; must not decrease.
  virtual double Now() const = 0;
};

enum class WaitKind : uint8_t { None, NextFrame, ScaledTime, RealTime, SourceTime, EndOfFrame, Condition };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;                    ///< target time for the timed waits
    int frame = 0;                       ///< frame in which the wait began
    const TimeSource* source = nullptr;  ///< for SourceTime
    bool (*predicate)(void*) = nullptr;  ///< for Condition
    void* predicateContext = nullptr;
    Handle parent;             ///< the routine awaiting this one, if nested
    Handle child;              ///< the nested routine this one awaits
    std::exception_ptr error;  ///< what the body threw; passed to the awaiting routine, then the frame

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        Handle p = h.promise().parent;
        if (p) return p;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Frames come from a size-class pool so that starting routines in steady play does not
    // reach the system allocator once warmed up.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Gives up ownership of the coroutine frame (the runtime takes it).
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  /// Awaiting a routine from another runs it as a nested routine.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().parent = parent;
      parent.promise().child = child;
      parent.promise().wait = WaitKind::None;
      return child;
    }
    void await_resume() {
      if (child) {
        Handle p = child.promise().parent;
        if (p) p.promise().child = {};
        std::exception_ptr error = std::move(child.promise().error);
        child.destroy();
        if (error) std::rethrow_exception(error);
      }
    }
  };
  Awaiter operator co_await() && { return Awaiter{Release()}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
/// Records the wait in the awaiting routine's promise; the runtime checks it each frame.
void BeginWait(Routine::promise_type& p, WaitKind kind, double seconds, const TimeSource* source);
}  // namespace detail

/// Resumes in the next frame, after updates.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), WaitKind::NextFrame, 0, nullptr);
  }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled frame time, or of `source`'s time when one is given.
struct Seconds {
  float seconds = 0;
  const TimeSource* source = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), source ? WaitKind::SourceTime : WaitKind::ScaledTime, seconds, source);
  }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of unscaled real time.
struct RealSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), WaitKind::RealTime, seconds, nullptr);
  }
  void await_resume() const noexcept {}
};

/// Resumes after this frame has been rendered.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(h.promise(), WaitKind::EndOfFrame, 0, nullptr);
  }
  void await_resume() const noexcept {}
};

/// Waits until `pred()` is true, checked once per frame after updates (not in the current frame).
template <class F>
struct Until {
  F pred;
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    detail::BeginWait(p, WaitKind::Condition, 0, nullptr);
    p.predicate = [](void* ctx) { return static_cast<bool>((*static_cast<F*>(ctx))()); };
    p.predicateContext = &pred;
  }
  void await_resume() noexcept {}
};
template <class F>
Until(F) -> Until<F>;

/// Identifies a started routine so that it can be stopped; 0 is none.
struct RoutineId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace tw
