// Easing curves (the standard Penner family) and their names in content files.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw {

class Fields;

enum class EaseType : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Count
};

struct Ease {
  /// The curve a tween uses unless told otherwise.
  static constexpr EaseType Default = EaseType::OutQuad;
  /// Overshoot of the Back curves (about 10 %).
  static constexpr float BackOvershoot = 1.70158f;

  /// The eased fraction at `t`: 0 at t = 0, 1 at t = 1. `t` is not clamped; values outside 0..1
  /// follow the curve's formula (the Back, Elastic and Bounce curves are meant for 0..1 only). NaN counts as
  /// 0, infinity as 0 or 1.
  static float Evaluate(EaseType ease, float t);
  /// The eased value from `from` to `to` at fraction `t` (t is not clamped).
  static float Value(EaseType ease, float from, float to, float t) {
    return from + (to - from) * Evaluate(ease, t);
  }

  /// The content name of a curve: "Linear", "InQuad", "OutQuad", "InOutQuad", "OutSine", ...
  static std::string_view Name(EaseType ease);
  /// Reads a content name (case does not matter); false, leaving `out` alone, for an unknown name.
  static bool Parse(std::string_view name, EaseType& out);
  /// Reads field `key` of a content record as a curve name; a missing field leaves `out` alone, an
  /// unknown name (or a value that is not a string) fails loudly naming the file and field.
  static void Read(const Fields& fields, std::string_view key, EaseType& out);
};

}  // namespace tw
