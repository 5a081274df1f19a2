// The game's picture on the device: its size in pixels and the screen's dots per inch.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace tw {

/// Where the game's picture lies in the window's drawable area (pixels, origin top-left).
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PictureRect&) const = default;
};

/// Sizes are pixels of the game's picture (the window's drawable area less any letterbox bars).
/// Without a window (headless, tests) the screen is a fixed portrait 540 x 960 at DefaultDpi.
class Screen {
 public:
  static constexpr int DefaultWidth = 540;
  static constexpr int DefaultHeight = 960;
  /// Used when the platform cannot tell (no display, or a value that makes no sense).
  static constexpr float DefaultDpi = 160;

  static int Width();
  static int Height();
  /// Width / height.
  static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }
  /// Sizes below 1 count as 1.
  static void SetSize(int width, int height);

  /// The engine's dots per inch of the screen: the platform's diagonal value, else DefaultDpi.
  /// Always above 0.
  static float Dpi();
  /// Values that are not finite or not above 0 select DefaultDpi.
  static void SetDpi(float dpi);

  /// The display metrics' horizontal and vertical dots per inch, where the platform offers such a
  /// query (nothing headless).
  static std::optional<Vec2> DisplayMetricsDpi();
  static void SetDisplayMetricsDpi(std::optional<Vec2> dpi);

  /// The picture inside a drawable area of `width` x `height` pixels: the whole area, unless it is
  /// wider than `maxAspect` (width / height, the game's design shape) allows; then a centred
  /// picture of that shape, full height, with bars left and right. Likewise an area narrower than
  /// `minAspect` (0: no limit) gets a centred full-width picture with bars above and below.
  static PictureRect FitPicture(int width, int height, float maxAspect, float minAspect = 0);

  /// Back to the headless screen.
  static void Reset();
};

}  // namespace tw
