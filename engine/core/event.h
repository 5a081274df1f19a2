// Multicast callbacks: subscribers are called in the order they subscribed.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tw {

/// Identifies one subscription; 0 is none.
using Subscription = uint64_t;

template <class... Args>
class Event {
 public:
  Subscription Add(std::function<void(Args...)> fn) {
    entries_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  /// Room for `count` subscribers, so that subscribing later (in a frame) allocates nothing more
  /// than a callback too large to store in place.
  void Reserve(size_t count) { entries_.reserve(count); }
  /// Safe during Invoke: the removed callback is not called afterwards.
  void Remove(Subscription id) {
    for (auto& e : entries_)
      if (e.id == id) {
        e.fn = nullptr;
        e.id = 0;
      }
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.fn = nullptr, e.id = 0;
    if (depth_ == 0) entries_.clear();
  }
  bool HasListeners() const {
    for (const auto& e : entries_)
      if (e.fn) return true;
    return false;
  }
  /// Calls every subscriber; ones added during the call wait for the next one.
  void Invoke(Args... args) {
    ++depth_;
    for (size_t i = 0, n = entries_.size(); i < n; ++i)
      if (entries_[i].fn) entries_[i].fn(args...);
    if (--depth_ == 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Subscription id;
    std::function<void(Args...)> fn;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> entries_;
  Subscription lastId_ = 0;
  int depth_ = 0;
};

}  // namespace tw
