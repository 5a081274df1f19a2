// Colour-gradient presets for texts: four corner colours laid over every character.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace tw {

/// Corner colours multiplied into each character of a text (its top two and bottom two corners).
struct ColorGradient {
  Color topLeft, topRight, bottomLeft, bottomRight;
  bool operator==(const ColorGradient&) const = default;
};

/// A named gradient from the preset file.
struct GradientPreset {
  std::string name;
  ColorGradient gradient;
};

/// The presets of content/UI/gradients.json, loaded on first use and kept until the content cache
/// is cleared. The file holds { "gradients": { "<Name>": <gradient>, ... } } where a gradient is
/// { "top": colour, "bottom": colour } (vertical), { "left": colour, "right": colour }
/// (horizontal) or the four corners "topLeft", "topRight", "bottomLeft", "bottomRight"; colours
/// are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1. A malformed file throws ContentError.
class GradientPresets {
 public:
  static constexpr std::string_view ResourcePath = "UI/gradients";
  /// The preset called `name`, or nullptr when there is none (or no preset file).
  static const GradientPreset* Find(std::string_view name);
};

}  // namespace tw
