// Colour helpers: keep one colour's red, green and blue with another alpha.
#pragma once

#include "engine/core/math.h"

namespace orvel::utility {

struct ColorHelper {
  static tw::Color MixColorAndAlpha(tw::Color color, tw::Color alpha) {
    return {color.r, color.g, color.b, alpha.a};
  }
  static tw::Color MixColorAndAlpha(tw::Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
  }
};

}  // namespace orvel::utility
