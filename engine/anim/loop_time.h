// Where a looping clip stands: the time since its start modulo the clip's length.
#pragma once

#include <cmath>

namespace tw {

/// std::fmod(time, length), bit for bit, without the library's long division in the usual case
/// (a non-negative time less than 2^40 passes in). The remainder of two doubles is exact, so it is
/// time - n * length for the right whole n: that is worked out exactly and checked to lie in
/// [0, length); anything else goes to std::fmod.
inline double LoopRemainder(double time, double length) {
  if (time >= 0 && time < length) return time;
  if (!(length > 0 && time >= length && time < length * 0x1p40)) return std::fmod(time, length);
  const double n = std::floor(time / length);  // at most one off at a boundary
  double r;
#if defined(FP_FAST_FMA) || defined(__FP_FAST_FMA)
  r = std::fma(-n, length, time);
#else
  // n * length as hi + lo exactly (Dekker's product; no fused multiply-add exists that a compiler
  // could fold into it). time - hi is exact, as hi lies within a factor of two of time.
  const auto split = [](double a, double& high, double& low) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    high = c - (c - a);
    low = a - high;
  };
  double nh, nl, lh, ll;
  split(n, nh, nl);
  split(length, lh, ll);
  const double hi = n * length;
  const double lo = ((nh * lh - hi) + nh * ll + nl * lh) + nl * ll;
  r = (time - hi) - lo;
#endif
  // A remainder in [0, length) is a multiple of length's last bit below length, so it was computed
  // exactly; outside it n was one off, and the library finds the right one.
  if (r >= 0 && r < length) return r;
  return std::fmod(time, length);
}

}  // namespace tw
