// A fixed-size single-producer single-consumer ring: the game thread pushes, the audio thread pops.
// Neither side allocates or locks.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace tw {

template <class T, size_t N>
class CommandQueue {
  static_assert((N & (N - 1)) == 0, "the capacity must be a power of two");

 public:
  /// Producer side. False when the ring is full (the item is dropped).
  bool Push(const T& item) {
    size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= N) return false;
    items_[head & (N - 1)] = item;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  /// Consumer side. False when empty.
  bool Pop(T& out) {
    size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    out = items_[tail & (N - 1)];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  std::array<T, N> items_{};
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace tw
