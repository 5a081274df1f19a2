// The one shared uniform random generator of the game.
#pragma once

#include <cstdint>

namespace tw {

/// Unseeded (seeded from the OS) unless Seed is called; `--seed` and tests fix it for replays.
class Random {
 public:
  /// Uniform float in [0, 1], both ends included.
  static float Value();
  /// Uniform float from `min` to `max`, both ends included.
  static float Range(float min, float max);
  /// Uniform integer from `min` (included) to `maxExclusive` (excluded); `min` when the range is empty.
  static int Range(int min, int maxExclusive);
  static void Seed(uint64_t seed);
  /// Reseeds from the operating system.
  static void Randomize();
  static uint64_t NextBits();
};

}  // namespace tw
