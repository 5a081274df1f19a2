// The Penner easing formulas and the table of their content names.
#include "engine/tween/ease.h"

#include <cmath>
#include <string>

#include "engine/content/fields.h"
#include "engine/core/math.h"

namespace tw {
namespace {

// clang-format off
constexpr std::string_view kNames[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on
static_assert(std::size(kNames) == static_cast<size_t>(EaseType::Count));

// Four parabolas of the same steepness, each shifted and lifted so that it meets the next at 1. As
// n is d squared, the first reaches n / (d * d) = 1 at t = 1 / d.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Centred on 1.5 / d, this arc dips to 0.75; at both its ends t is 0.5 / d from the centre,
    // which adds 0.25 and gives 1.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  // At t = 1 the distance from this centre is 0.125 / d, so the result is 0.015625 + 0.984375 = 1.
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Folds only the letters A to Z, whatever the locale; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

float Ease::Evaluate(EaseType ease, float t) {
  constexpr float c1 = BackOvershoot;
  constexpr float c2 = c1 * 1.525f;
  // One more than c1, so that InBack ends at c3 - c1 = 1.
  constexpr float c3 = c1 + 1;
  // The sine is fed t * 10, so one wave takes 3 / 10 of the run; the InOut form feeds it t * 20,
  // and a wave there takes 4.5 / 20.
  constexpr float elastic = 2 * Pi / 3;
  constexpr float elasticInOut = 2 * Pi / 4.5f;
  // An overflowed duration or clock gives NaN or infinity here: NaN is the start, infinity an end.
  if (!std::isfinite(t)) t = t > 0 ? 1.0f : 0.0f;
  switch (ease) {
    case EaseType::Linear: return t;
    case EaseType::InSine: return 1 - Cos(t * Pi / 2);
    case EaseType::OutSine: return Sin(t * Pi / 2);
    case EaseType::InOutSine: return -(Cos(Pi * t) - 1) / 2;
    case EaseType::InQuad: return t * t;
    case EaseType::OutQuad: return 1 - (1 - t) * (1 - t);
    // The second half mirrors the first: at t = 0.75, -2 * t + 2 is 0.5 and the result is 1 - 0.25
    // / 2 = 0.875. The InOut curves up to Quint share this pattern, their leading factors of 2, 4,
    // 8 and 16 making the first half reach 0.5.
    case EaseType::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case EaseType::InCubic: return t * t * t;
    case EaseType::OutCubic: return 1 - Pow(1 - t, 3.0f);
    case EaseType::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - Pow(-2 * t + 2, 3.0f) / 2;
    case EaseType::InQuart: return t * t * t * t;
    case EaseType::OutQuart: return 1 - Pow(1 - t, 4.0f);
    case EaseType::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - Pow(-2 * t + 2, 4.0f) / 2;
    case EaseType::InQuint: return t * t * t * t * t;
    case EaseType::OutQuint: return 1 - Pow(1 - t, 5.0f);
    case EaseType::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - Pow(-2 * t + 2, 5.0f) / 2;
    // The power alone would give 2^-10, about 0.001, at the start, so 0 is returned outright;
    // OutExpo does the same for its end.
    case EaseType::InExpo: return t <= 0 ? 0 : Pow(2.0f, 10 * t - 10);
    case EaseType::OutExpo: return t >= 1 ? 1 : 1 - Pow(2.0f, -10 * t);
    case EaseType::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? Pow(2.0f, 20 * t - 10) / 2 : (2 - Pow(2.0f, -20 * t + 10)) / 2;
    // fmax keeps the root from turning into NaN when t leaves the range: at t = 1.2 the argument
    // would be -0.44, and the result stays at 1.
    case EaseType::InCirc: return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
    case EaseType::OutCirc: return std::sqrt(std::fmax(0.0f, 1 - (t - 1) * (t - 1)));
    case EaseType::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(std::fmax(0.0f, 1 - 4 * t * t))) / 2
                      : (std::sqrt(std::fmax(0.0f, 1 - (-2 * t + 2) * (-2 * t + 2))) + 1) / 2;
    case EaseType::InBack: return c3 * t * t * t - c1 * t * t;
    case EaseType::OutBack: return 1 + c3 * Pow(t - 1, 3.0f) + c1 * Pow(t - 1, 2.0f);
    case EaseType::InOutBack:
      // The halves meet: at t = 0.5 the first formula gives (c2 + 1 - c2) / 2 and the second (-1 +
      // 2) / 2, both 0.5.
      return t < 0.5f ? (Pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (Pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case EaseType::InElastic:
      // At the start the wave is damped to 2^-10 but not gone, so the ends are returned outright.
      // Outside 0..1 the Elastic curves therefore hold 0 or 1.
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return -Pow(2.0f, 10 * t - 10) * Sin((t * 10 - 10.75f) * elastic);
    case EaseType::OutElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return Pow(2.0f, -10 * t) * Sin((t * 10 - 0.75f) * elastic) + 1;
    case EaseType::InOutElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? -(Pow(2.0f, 20 * t - 10) * Sin((20 * t - 11.125f) * elasticInOut)) / 2
                      : (Pow(2.0f, -20 * t + 10) * Sin((20 * t - 11.125f) * elasticInOut)) / 2 + 1;
    // OutBounce played backwards and upside down, so the start is 1 - OutBounce(1) = 0.
    case EaseType::InBounce: return 1 - OutBounce(1 - t);
    case EaseType::OutBounce: return OutBounce(t);
    case EaseType::InOutBounce:
      // Each half runs a whole bounce at double speed: at t = 0.25, OutBounce(0.5) is 0.765625 and
      // the result 0.1171875.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case EaseType::Count: break;
  }
  // Count and values outside the enum come here and behave as Linear.
  return t;
}

std::string_view Ease::Name(EaseType ease) {
  auto i = static_cast<size_t>(ease);
  // Count and larger values get an empty name instead of a read past the table.
  return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

bool Ease::Parse(std::string_view name, EaseType& out) {
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (EqualsIgnoringCase(name, kNames[i])) {
      // The index is the curve only while the table and the enum keep the same order. The
      // static_assert compares just their lengths, so a new curve must go in at the same place in
      // both.
      out = static_cast<EaseType>(i);
      return true;
    }
  }
  return false;
}

void Ease::Read(const Fields& fields, std::string_view key, EaseType& out) {
  if (!fields.Has(key)) return;
  std::string name;
  fields.Read(key, name);  // a value that is not a string fails loudly here
  if (!Parse(name, out)) fields.Fail(key, "unknown easing curve '" + name + "'");
}

}  // namespace tw
