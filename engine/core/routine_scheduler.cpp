// Stepping of routines: waits, nesting, and stopping with their owner.
#include <cassert>
#include <new>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace tw {

// ---- frame pool ----------------------------------------------------------------------------------

namespace {
constexpr std::size_t kClasses = 8;  // 128 B .. 16 KiB
constexpr std::size_t kMinClass = 128;

struct FramePool {
  std::vector<void*> free[kClasses];
  ~FramePool() {
    for (auto& list : free)
      for (void* p : list) ::operator delete(p);
  }
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

// Index of the smallest class that holds size: 300 bytes pass 128 and 256 and get class 2 (512
// bytes); above 16384 the answer is -1 and the pool is bypassed.
int ClassOf(std::size_t size) {
  std::size_t cap = kMinClass;
  for (int i = 0; i < static_cast<int>(kClasses); ++i, cap <<= 1)
    if (size <= cap) return i;
  return -1;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  int k = ClassOf(size);
  if (k < 0) return ::operator new(size);
  auto& list = Pool().free[k];
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  // Allocates the whole class size, not the size asked for, so that any later frame of the same
  // class can reuse the block.
  return ::operator new(kMinClass << k);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  int k = ClassOf(size);
  if (k < 0) {
    ::operator delete(p);
    return;
  }
  Pool().free[k].push_back(p);
}

// ---- waits ---------------------------------------------------------------------------------------

TimeSource::~TimeSource() {
  // A clock may outlive the runtime, so the lookup must tolerate there being none.
  if (Runtime* rt = Runtime::TryCurrent()) rt->ForgetTimeSource(this);
}

void detail::BeginWait(Routine::promise_type& p, WaitKind kind, double seconds, const TimeSource* source) {
  Runtime& rt = Runtime::Current();
  p.wait = kind;
  p.frame = rt.time_.frameCount;
  p.source = source;
  p.predicate = nullptr;
  p.predicateContext = nullptr;
  switch (kind) {
    case WaitKind::ScaledTime: p.until = rt.time_.time + seconds; break;
    case WaitKind::RealTime: p.until = rt.time_.realtimeSinceStartup + seconds; break;
    case WaitKind::SourceTime: p.until = source->Now() + seconds; break;
    // Holds a pass number instead of a time. Frame raises endOfFramePass_ before its last resume:
    // a wait begun during updates at pass 7 is over at 8, while one begun inside pass 8 stores 8
    // and waits for the next frame.
    case WaitKind::EndOfFrame: p.until = static_cast<double>(rt.endOfFramePass_); break;
    default: p.until = 0; break;
  }
}

bool Runtime::WaitIsOver(const Routine::promise_type& p, bool endOfFramePass) const {
  if (endOfFramePass) return p.wait == WaitKind::EndOfFrame && p.until < static_cast<double>(endOfFramePass_);
  // The frame test comes before any condition or clock is read, so a wait begun in frame 10 is
  // first looked at in frame 11.
  if (p.wait == WaitKind::EndOfFrame || p.frame >= time_.frameCount) return false;
  switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledTime: return time_.time >= p.until - 1e-9;
    case WaitKind::RealTime: return time_.realtimeSinceStartup >= p.until - 1e-9;
    case WaitKind::SourceTime: return p.source->Now() >= p.until - 1e-9;
    case WaitKind::Condition: return p.predicate(p.predicateContext);
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

namespace {
// Only the deepest nested routine holds the wait that counts; its parents resume through
// FinalAwaiter when it ends.
Routine::Handle Innermost(Routine::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

RoutineId Runtime::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (tearingDown_ || owner->IsDestroying() || !owner->gameObject().ActiveInHierarchy()) {
    h.destroy();  // a routine cannot start on an inactive object
    return {};
  }
  RoutineRecord rec{h, owner, nextRoutineId_++, false};
  if (nextRoutineId_ == 0) nextRoutineId_ = 1;
  routines_.push_back(rec);
  ++owner->routineCount_;
  int index = static_cast<int>(routines_.size()) - 1;
  int outer = runningRoutine_;
  runningRoutine_ = index;
  h.resume();
  runningRoutine_ = outer;
  // Looked up again by index: the body may have started other routines, and growth of the vector
  // moves the records.
  RoutineRecord& r = routines_[index];
  if (r.top.done() || r.stop) {
    // The error lives in the promise, so it is taken out before the frames are destroyed.
    std::exception_ptr error = TakeError(r.top);
    DestroyChain(r.top);
    r.top = {};
    --owner->routineCount_;
    routinesDirty_ = true;
    if (error) std::rethrow_exception(error);
    return {};
  }
  return RoutineId{rec.id};
}

std::exception_ptr Runtime::TakeError(Routine::Handle top) {
  return top && top.done() ? std::exchange(top.promise().error, nullptr) : nullptr;
}

// With A awaiting B awaiting C, frees C, then B, then A. Each nested frame is unlinked from its
// parent first, or Innermost would next follow a dangling handle.
void Runtime::DestroyChain(Routine::Handle top) {
  // Inner frames first: a parent frame does not own its nested child.
  while (top) {
    Routine::Handle h = Innermost(top);
    if (h == top) {
      h.destroy();
      return;
    }
    h.promise().parent.promise().child = {};
    h.destroy();
  }
}

void Runtime::StopRoutine(RoutineId id) {
  if (!id) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineRecord& r = routines_[i];
    if (r.top && r.id == id.value) {
      // Destroying a coroutine that is not suspended is undefined, so the running one is only
      // marked; StartRoutine or ResumeRoutines frees it once resume() returns.
      if (static_cast<int>(i) == runningRoutine_) {
        r.stop = true;  // freed when it next suspends
      } else {
        DestroyChain(r.top);
        r.top = {};
        --r.owner->routineCount_;
        routinesDirty_ = true;
      }
      return;
    }
  }
}

void Runtime::StopRoutinesOf(Component* owner) {
  if (owner->routineCount_ == 0) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineRecord& r = routines_[i];
    if (!r.top || r.owner != owner) continue;
    if (static_cast<int>(i) == runningRoutine_) {
      r.stop = true;
      continue;
    }
    DestroyChain(r.top);
    r.top = {};
    --owner->routineCount_;
    routinesDirty_ = true;
  }
}

// Stops the whole chain when its innermost routine waits on source: the awaiting parents go too,
// without running further.
void Runtime::ForgetTimeSource(const TimeSource* source) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineRecord& r = routines_[i];
    if (!r.top || r.stop) continue;
    const Routine::promise_type& p = Innermost(r.top).promise();
    if (p.wait != WaitKind::SourceTime || p.source != source) continue;
    if (static_cast<int>(i) == runningRoutine_) {
      r.stop = true;
      continue;
    }
    DestroyChain(r.top);
    r.top = {};
    --r.owner->routineCount_;
    routinesDirty_ = true;
  }
}

void Runtime::ResumeRoutines(bool endOfFramePass) {
  // The size is read on each turn, so routines started by a resumed one are visited as well, but a
  // wait they have just begun cannot be over in this pass.
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (!routines_[i].top || routines_[i].stop) continue;
    Routine::Handle inner = Innermost(routines_[i].top);
    if (!WaitIsOver(inner.promise(), endOfFramePass)) continue;
    int outer = runningRoutine_;
    runningRoutine_ = static_cast<int>(i);
    // Cleared before the body runs, so that a routine destroying the clock it has just waited on
    // is not stopped by ForgetTimeSource.
    inner.promise().wait = WaitKind::None;
    inner.resume();
    runningRoutine_ = outer;
    RoutineRecord& r = routines_[i];  // the vector may have grown
    if (r.top.done() || r.stop) {
      // A body that threw (broken content met late) ends the frame with its error.
      std::exception_ptr error = TakeError(r.top);
      DestroyChain(r.top);
      r.top = {};
      --r.owner->routineCount_;
      routinesDirty_ = true;
      if (error) std::rethrow_exception(error);
    }
  }
}

// Runs at the end of Frame because erasing shifts indexes, which runningRoutine_ and the loops
// above rely on.
void Runtime::CompactRoutines() {
  if (!routinesDirty_) return;
  routinesDirty_ = false;
  std::erase_if(routines_, [](const RoutineRecord& r) { return !r.top; });
}

size_t Runtime::RoutineCount() const {
  size_t n = 0;
  for (const auto& r : routines_)
    if (r.top) ++n;
  return n;
}

}  // namespace tw
