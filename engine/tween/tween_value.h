// The value types a tween can animate, packed into four floats so that one record serves them all.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/tween/small_function.h"

namespace tw::detail {

// Packs each tweenable value type into four float lanes and back, so that code holding tween
// values can work on plain floats whatever the type. Pack chooses its overload by the argument's
// type, and Unpack<T> reverses it by reading only the lanes T uses. KindOf gives the matching
// run-time tag for the same type.
enum class ValueKind : uint8_t { None, Float, Int, Vec2, Vec3, Color };

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
    std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

template <class T>
constexpr ValueKind KindOf() {
  // The last branch takes whatever type is left, so check kTweenable before asking for a tag.
  if constexpr (std::is_same_v<T, float>)
    return ValueKind::Float;
  else if constexpr (std::is_same_v<T, int>)
    return ValueKind::Int;
  else if constexpr (std::is_same_v<T, Vec2>)
    return ValueKind::Vec2;
  else if constexpr (std::is_same_v<T, Vec3>)
    return ValueKind::Vec3;
  else
    return ValueKind::Color;
}

/// A value as four floats (unused lanes 0).
struct Packed {
  float v[4] = {0, 0, 0, 0};
};

inline Packed Pack(float x) { return {{x, 0, 0, 0}}; }
inline Packed Pack(int x) { return {{static_cast<float>(x), 0, 0, 0}}; }
inline Packed Pack(Vec2 x) { return {{x.x, x.y, 0, 0}}; }
inline Packed Pack(Vec3 x) { return {{x.x, x.y, x.z, 0}}; }
inline Packed Pack(Color x) { return {{x.r, x.g, x.b, x.a}}; }

template <class T>
T Unpack(const float* v) {
  if constexpr (std::is_same_v<T, float>)
    return v[0];
  else if constexpr (std::is_same_v<T, int>)
    return static_cast<int>(std::lround(v[0]));
  else if constexpr (std::is_same_v<T, Vec2>)
    return Vec2{v[0], v[1]};
  else if constexpr (std::is_same_v<T, Vec3>)
    return Vec3{v[0], v[1], v[2]};
  else
    return Color{v[0], v[1], v[2], v[3]};
}

using Getter = SmallFunction<void(float*)>;
using Setter = SmallFunction<void(const float*)>;

template <class G>
using ValueOf = std::remove_cvref_t<std::invoke_result_t<G&>>;

}  // namespace tw::detail
