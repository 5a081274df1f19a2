// Shape recipes for sprites: layers of anti-aliased shapes, gradients, strokes and soft glows,
// painted once into a picture.
//
// A recipe file (content/Sprites/<name>.json):
//   { "size": [64, 64], "pixelsPerUnit": 64, "pivot": [0.5, 0.5], "filter": "linear",
//     "layers": [ { "shape": "circle", "radius": 24, "color": "#FFFFFF" },
//                 { "shape": "circle", "radius": 24, "mode": "glow", "glow": 8, "color": "#8CF" } ] }
// Layer geometry is in pixels from the picture's centre, x right, y up. Shapes: "circle" (radius),
// "ellipse" (radii), "ring" (radius, width), "rect" (size, cornerRadius), "capsule" (size, or from,
// to and radius), "triangle" (size, or points), "polygon" (points), "star" (count, radius,
// innerRadius), "full" (the whole picture). Every shape takes "center" and "angle" (degrees).
// Paint: "color", or "gradient": { "type": "linear", "from", "to" | "radial", "center", "radius";
// "colors": [...], "positions": [...] (0..1, even spacing when missing) }, "opacity".
// Mode: "fill" (default; "softness" widens the edge in pixels), "stroke" ("width" of the line centred
// on the edge), "glow" ("glow": how far past the edge light falls off, "glowPower" its curve,
// "inner": brightness inside the shape, 1 by default). Blend: "over" (default), "add", "erase".
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace tw {

class Fields;

enum class ShapeKind { Circle, Ellipse, Ring, Rect, Capsule, Polygon, Full };
enum class PaintMode { Fill, Stroke, Glow };
enum class LayerBlend { Over, Add, Erase };
enum class GradientKind { None, Linear, Radial };

struct Gradient {
  GradientKind kind = GradientKind::None;
  Vec2 from{0, 0}, to{0, 1};  ///< linear: pixels
  Vec2 center{0, 0};          ///< radial: pixels
  float radius = 1;           ///< radial: pixels
  std::vector<Color> colors;
  std::vector<float> positions;  ///< same count as colors, ascending, 0..1

  /// The colour at fraction t (clamped to the ends).
  Color At(float t) const;
  /// The colour at a pixel position.
  Color Sample(Vec2 p) const;
};

struct ShapeLayer {
  ShapeKind shape = ShapeKind::Circle;
  Vec2 center{0, 0};
  float angle = 0;  ///< degrees counter-clockwise
  float radius = 16;
  Vec2 radii{16, 8};
  float ringWidth = 4;
  Vec2 size{32, 32};
  float cornerRadius = 0;
  Vec2 from{0, 0}, to{0, 0};  ///< capsule ends when given (then `radius` is its half width)
  bool capsuleFromEnds = false;
  std::vector<Vec2> points;  ///< polygon corners, in either winding

  Color color = Color::White();
  Gradient gradient;
  float opacity = 1;

  PaintMode mode = PaintMode::Fill;
  float softness = 0;  ///< pixels of extra edge blur
  float strokeWidth = 2;
  float glow = 8;       ///< pixels past the edge
  float glowPower = 2;  ///< falloff curve; higher is tighter
  float inner = 1;      ///< glow brightness inside the shape
  LayerBlend blend = LayerBlend::Over;

  /// Signed distance in pixels from the shape's edge (negative inside).
  float Distance(Vec2 p) const;
  /// How much of the pixel at p the layer covers (0..1), before colour and opacity.
  float Coverage(Vec2 p) const;
  /// A box (pixels, y up, like p) outside which Coverage is 0; false when the layer covers everything.
  bool Reach(Vec2& min, Vec2& max) const;
};

struct SpriteRecipe {
  int width = 64, height = 64;  ///< pixels
  float pixelsPerUnit = 64;
  Vec2 pivot{0.5f, 0.5f};  ///< fractions, (0, 0) the lower-left corner
  TextureFilter filter = TextureFilter::Linear;
  std::vector<ShapeLayer> layers;

  /// Reads a recipe; throws ContentError naming the file and the field at fault.
  static SpriteRecipe Read(const Fields& fields);
  static SpriteRecipe FromJson(const nlohmann::json& json, std::string_view file);

  /// The same picture `scale` times the size (each side at least one pixel): every length in the
  /// layers scaled with it, so that edges stay as soft, in the smaller picture's pixels, as the
  /// recipe draws them in its own. pixelsPerUnit follows; the pivot stays.
  SpriteRecipe Scaled(float scale) const;

  /// Paints the layers in order into a width x height picture. Transparent pixels take the colour
  /// of their painted neighbours so that filtering shows no dark fringes.
  Image Rasterize() const;
};

}  // namespace tw
