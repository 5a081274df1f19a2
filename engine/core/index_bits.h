// A growable set of small indices kept as bits, for loops that must pass over most of a long list
// without touching its entries (the runtime's frame loops over its components).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

class IndexBits {
 public:
  /// Makes room for indices below `count`, the new ones unset; allocates only when it grows.
  void Grow(size_t count) {
    const size_t words = (count + 63) / 64;
    if (words > words_.size()) words_.resize(words, 0);
  }
  /// Unsets every index and keeps the room.
  void Clear() {
    for (uint64_t& w : words_) w = 0;
  }
  /// `i` must be below a count given to Grow.
  void Set(size_t i, bool on) {
    const uint64_t bit = uint64_t{1} << (i & 63);
    if (on)
      words_[i >> 6] |= bit;
    else
      words_[i >> 6] &= ~bit;
  }
  bool Test(size_t i) const { return i >> 6 < words_.size() && (words_[i >> 6] >> (i & 63) & 1) != 0; }

  /// The first index in [from, end) that is set, or `end`. Reads the words afresh on every call, so
  /// a loop sees indices set while it runs.
  size_t Next(size_t from, size_t end) const {
    while (from < end) {
      const size_t w = from >> 6;
      if (w >= words_.size()) return end;
      const uint64_t word = words_[w] >> (from & 63);
      if (word != 0) {
        const size_t at = from + static_cast<size_t>(std::countr_zero(word));
        return at < end ? at : end;
      }
      from = (w + 1) * 64;
    }
    return end;
  }

  /// Calls f(i) for every set index in order, each word as it stood when the loop reached it: f may
  /// unset indices, and one set meanwhile in a word already reached waits for the next loop.
  template <class F>
  void ForEachSet(F&& f) const {
    for (size_t w = 0; w < words_.size(); ++w)
      for (uint64_t bits = words_[w]; bits; bits &= bits - 1)
        f(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
  }

 private:
  std::vector<uint64_t> words_;
};

}  // namespace tw
