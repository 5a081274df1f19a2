// The bits of a float or a double, for comparing values exactly (a NaN equals itself, -0 is not 0).
// Not std::bit_cast: the browser build's C++ library has none.
#pragma once

#include <cstdint>
#include <cstring>

namespace tw {

inline uint32_t FloatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

inline uint64_t DoubleBits(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

}  // namespace tw
