// ComponentCast<T>: dynamic_cast<T*> of a component, with the answer for each concrete class
// remembered. Component lists are searched many times a frame and most candidates fail; a failed
// dynamic_cast walks the whole class tree comparing type names, a remembered "no" is one load.
// ComponentKinds<Ts...>: which of several classes a component is, in one remembered look-up.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/component.h"

namespace tw {
namespace component_cast_detail {

/// Both remembering tables: 64 slots probed linearly from a hash of the type_info's address.
inline constexpr size_t Slots = 64;
inline constexpr size_t MaxProbes = 8;
inline size_t Home(uintptr_t key) {
  return static_cast<size_t>((static_cast<uint64_t>(key >> 3) * 0x9E3779B97F4A7C15ull) >> 58);
}

/// Per target class T: which concrete classes are a T. Entries are written once (the address of
/// the concrete class's type_info, low bit set when it is a T) and never change, so any thread may
/// read them; a class that finds no free slot is simply asked of dynamic_cast every time.
template <class T>
struct Answers {
  static_assert(alignof(std::type_info) >= 2, "the low bit of a type_info address holds the answer");

  enum class Known : uint8_t { No, Yes, Unknown };

  static Known Find(const std::type_info* type) {
    const auto key = reinterpret_cast<uintptr_t>(type);
    for (size_t i = 0, s = Home(key); i < MaxProbes; ++i, s = (s + 1) % Slots) {
      uintptr_t e = slots[s].load(std::memory_order_relaxed);
      if (e == 0) return Known::Unknown;
      if ((e & ~uintptr_t{1}) == key) return (e & 1) ? Known::Yes : Known::No;
    }
    return Known::Unknown;
  }
  static void Remember(const std::type_info* type, bool isT) {
    const auto key = reinterpret_cast<uintptr_t>(type);
    const uintptr_t entry = key | (isT ? 1 : 0);
    for (size_t i = 0, s = Home(key); i < MaxProbes; ++i, s = (s + 1) % Slots) {
      uintptr_t e = 0;
      if (slots[s].compare_exchange_strong(e, entry, std::memory_order_relaxed)) return;
      if ((e & ~uintptr_t{1}) == key) return;  // another thread got there first
    }
  }

  /// The first time a class meets this target: ask dynamic_cast, and remember.
  [[gnu::noinline]] static T* Learn(Component* c, const std::type_info* type) {
    T* t = dynamic_cast<T*>(c);
    Remember(type, t != nullptr);
    return t;
  }

  static inline std::atomic<uintptr_t> slots[Slots]{};
};

}  // namespace component_cast_detail

/// Exactly dynamic_cast<T*>(c) (nullptr for a null c), cheaper when it fails. Only a component's
/// concrete class decides the answer, so it is asked once per class and target.
template <class T>
[[gnu::always_inline]] inline T* ComponentCast(Component* c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    // A T that holds the (one) Component as an ordinary base: once the object is known to be a T,
    // the cast down is a fixed step from that base, the pointer dynamic_cast would give.
    constexpr bool stepsDown = requires(Component * p) { static_cast<T*>(p); };
    if constexpr (stepsDown)
      if (type == &typeid(T)) return static_cast<T*>(c);
    using A = component_cast_detail::Answers<T>;
    switch (A::Find(type)) {
      case A::Known::No: return nullptr;
      case A::Known::Yes:
        if constexpr (stepsDown)
          return static_cast<T*>(c);
        else
          return dynamic_cast<T*>(c);
      case A::Known::Unknown: break;
    }
    return A::Learn(c, type);
  }
}

/// Which of `Ts` a component is: bit i of Of(c) is set when dynamic_cast<Ts[i]*>(c) succeeds. One
/// look-up answers every question, for walks that ask all of them of each component. Remembered
/// per concrete class as ComponentCast does; a slot is claimed before it is written, so a reader
/// on another thread sees either nothing or the whole answer.
template <class... Ts>
class ComponentKinds {
 public:
  static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 8);
  /// Bit of `T`'s answer (T among Ts, once).
  template <class T>
  static constexpr uint8_t Bit() {
    uint8_t bit = 0, i = 0;
    ((bit = std::is_same_v<T, Ts> ? static_cast<uint8_t>(1u << i) : bit, ++i), ...);
    return bit;
  }

  [[gnu::always_inline]] static uint8_t Of(Component* c) {
    const std::type_info* type = &typeid(*c);
    const auto key = reinterpret_cast<uintptr_t>(type);
    for (size_t i = 0, s = Home(key); i < MaxProbes; ++i, s = (s + 1) % Slots) {
      const uintptr_t k = keys_[s].load(std::memory_order_acquire);
      if (k == key) return bits_[s].load(std::memory_order_relaxed);
      if (k == Empty) break;
    }
    return Learn(c, key);
  }

 private:
  static constexpr size_t Slots = component_cast_detail::Slots;
  static constexpr size_t MaxProbes = component_cast_detail::MaxProbes;
  static constexpr uintptr_t Empty = 0, Claimed = 1;  // no type_info lives at address 1
  static size_t Home(uintptr_t key) { return component_cast_detail::Home(key); }
  [[gnu::noinline]] static uint8_t Learn(Component* c, uintptr_t key) {
    uint8_t answer = 0;
    ((answer |= dynamic_cast<Ts*>(c) ? Bit<Ts>() : uint8_t{0}), ...);
    for (size_t i = 0, s = Home(key); i < MaxProbes; ++i, s = (s + 1) % Slots) {
      uintptr_t k = Empty;
      if (keys_[s].compare_exchange_strong(k, Claimed, std::memory_order_acquire)) {
        bits_[s].store(answer, std::memory_order_relaxed);
        keys_[s].store(key, std::memory_order_release);
        return answer;
      }
      if (k == key) return answer;
    }
    return answer;
  }

  static inline std::atomic<uintptr_t> keys_[Slots]{};
  static inline std::atomic<uint8_t> bits_[Slots]{};
};

}  // namespace tw
