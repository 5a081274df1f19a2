// A closed range of two floats, used for level line ranges and the camera's zoom.
#pragma once

#include <string>

#include "engine/core/random.h"

namespace tw {
class Fields;
}

namespace tidewell {

struct MinMax {
  float min = 0;
  float max = 0;

  constexpr MinMax() = default;
  constexpr MinMax(float minimum, float maximum) : min(minimum), max(maximum) {}

  /// Uniform in [min, max], both ends included.
  float GetRandomValue() const { return tw::Random::Range(min, max); }
  bool IsInside(float value) const { return min <= value && value <= max; }
  /// min + (max - min) * part, with no clamping of part.
  constexpr float GetScaledValue(float part) const { return min + (max - min) * part; }
  std::string ToString() const;

  /// Reads {"min": a, "max": b} or [a, b] under `key`; absent keeps the value.
  static void Read(const tw::Fields& fields, const char* key, MinMax& out);
};

}  // namespace tidewell
