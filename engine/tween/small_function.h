// A move-only callable holder that keeps small callables inline, so that storing a tween's getter,
// setter and callbacks in a pooled record does not reach the allocator for the usual captures.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tw {

// Hides the type of a callable behind two plain function pointers: invoke_ calls it, manage_
// destroys or moves it. Emplace chooses the storage and sets both pointers for the concrete type,
// so the other members need not know that type. The pointers are set and cleared together, and
// null means empty. Ownership is single: a move leaves the source empty.
template <class Signature, std::size_t InlineSize = 48>
class SmallFunction;

/// Holds any callable with signature R(Args...). Callables up to `InlineSize` bytes (a lambda with a
/// few pointers or values) live inside the object; larger ones go to the heap.
template <class R, class... Args, std::size_t InlineSize>
class SmallFunction<R(Args...), InlineSize> {
 public:
  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}
  // Excluding SmallFunction itself keeps copies and moves on their own constructors; otherwise a
  // non-const lvalue would match here and be wrapped in another holder.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction> &&
                                              std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
  SmallFunction(F&& f) {
    Emplace(std::forward<F>(f));
  }
  SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
  SmallFunction& operator=(SmallFunction&& o) noexcept {
    if (this != &o) {
      // MoveFrom writes over the buffer without destroying what is there, so the old callable has
      // to go first.
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return invoke_ != nullptr; }
  // Needs a held callable: an empty holder has a null invoke_, so test the bool conversion first.
  R operator()(Args... args) { return invoke_(Target(), std::forward<Args>(args)...); }

  void Reset() {
    if (manage_) manage_(Op::Destroy, this, nullptr);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

 private:
  enum class Op { Destroy, Move };
  using Invoke = R (*)(void*, Args&&...);
  using Manage = void (*)(Op, SmallFunction* self, SmallFunction* from);

  // With the default 48 bytes and 8-byte pointers, a lambda holding six pointers fits and one
  // holding seven goes to the heap. The nothrow test is what lets the move operations be noexcept.
  template <class F>
  static constexpr bool kFitsInline =
      sizeof(F) <= InlineSize &&
      alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

  template <class F>
  void Emplace(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (kFitsInline<Fn>) {
      ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
      heap_ = false;
      invoke_ = [](void* p, Args&&... a) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(a)...); };
      manage_ = [](Op op, SmallFunction* self, SmallFunction* from) {
        if (op == Op::Destroy) {
          std::launder(reinterpret_cast<Fn*>(self->buffer_))->~Fn();
        } else {
          Fn* src = std::launder(reinterpret_cast<Fn*>(from->buffer_));
          ::new (static_cast<void*>(self->buffer_)) Fn(std::move(*src));
          src->~Fn();
        }
      };
    } else {
      void* p = new Fn(std::forward<F>(f));
      ::new (static_cast<void*>(buffer_)) void*(p);
      heap_ = true;
      invoke_ = [](void* q, Args&&... a) -> R { return (*static_cast<Fn*>(q))(std::forward<Args>(a)...); };
      // A move hands over the pointer alone; MoveFrom then clears the source's manage_, so the
      // callable is deleted once.
      manage_ = [](Op op, SmallFunction* self, SmallFunction* from) {
        if (op == Op::Destroy) {
          delete static_cast<Fn*>(*std::launder(reinterpret_cast<void**>(self->buffer_)));
        } else {
          ::new (static_cast<void*>(self->buffer_)) void*(
              *std::launder(reinterpret_cast<void**>(from->buffer_)));
        }
      };
    }
  }

  void* Target() {
    if (heap_) return *std::launder(reinterpret_cast<void**>(buffer_));
    return buffer_;
  }

  void MoveFrom(SmallFunction& o) {
    // An empty source leaves this object empty too, since MoveFrom runs only on a new or just
    // reset holder.
    if (!o.invoke_) return;
    o.manage_(Op::Move, this, &o);
    invoke_ = o.invoke_;
    manage_ = o.manage_;
    heap_ = o.heap_;
    o.invoke_ = nullptr;
    o.manage_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buffer_[InlineSize];
  Invoke invoke_ = nullptr;
  Manage manage_ = nullptr;
  bool heap_ = false;
};

}  // namespace tw
