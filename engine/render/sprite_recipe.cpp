// Reading sprite recipes from content files, with errors that name the file and the field.
#include "engine/render/sprite_recipe.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/fields.h"
#include "engine/content/read_check.h"

namespace tw {

namespace {

// Bounds the memory of Rasterize, which holds four floats per pixel: 4096 x 4096 takes 256 MiB.
// The error text in Read spells the number out and has to change with it.
constexpr int MaxPictureSide = 4096;

// The checks here secure what Gradient::At and Sample take for granted: at least one colour, one
// ascending position for each, and no division by zero. Tests written as !(x > 0) refuse NaN as
// well.
Gradient ReadGradient(const Fields& f) {
  Gradient g;
  f.ReadEnum("type", g.kind, {{"linear", GradientKind::Linear}, {"radial", GradientKind::Radial}});
  // None is not among the accepted names, so a kind still None here means that the type was not
  // given.
  if (g.kind == GradientKind::None) f.Fail("type", "expected \"linear\" or \"radial\"");
  f.Read("from", g.from);
  f.Read("to", g.to);
  f.Read("center", g.center);
  f.Read("radius", g.radius);
  f.Read("colors", g.colors);
  f.Read("positions", g.positions);
  if (g.colors.empty()) f.Fail("colors", "a gradient needs at least one colour");
  if (g.kind == GradientKind::Radial && !(g.radius > 0)) f.Fail("radius", "must be above 0");
  if (g.kind == GradientKind::Linear && g.from == g.to) f.Fail("to", "must differ from \"from\"");
  if (g.positions.empty()) {
    size_t n = g.colors.size();
    // Three colours get 0, 0.5 and 1. A single one gets 0, which avoids dividing by n - 1 = 0.
    for (size_t i = 0; i < n; ++i) g.positions.push_back(n == 1 ? 0.0f : static_cast<float>(i) / (n - 1));
  } else if (g.positions.size() != g.colors.size()) {
    f.Fail("positions", "needs one position per colour");
  } else if (!std::is_sorted(g.positions.begin(), g.positions.end())) {
    f.Fail("positions", "must ascend");
  }
  return g;
}

// A missing key gives an empty list, not an error, so that the caller can choose: a triangle falls
// back to its size, a polygon is refused.
std::vector<Vec2> ReadPoints(const Fields& f, std::string_view key) {
  std::vector<Vec2> out;
  if (!f.Has(key)) return out;
  const nlohmann::json* node = f.Node();
  auto it = node->find(key);
  if (!it->is_array()) f.Fail(key, "expected a list of [x, y] points");
  for (const auto& p : *it) {
    // Both numbers are checked before get, which would otherwise throw the JSON library's own
    // error, without the file and field.
    if (!p.is_array() || p.size() != 2 || !IsFloatNumber(p[0]) || !IsFloatNumber(p[1]))
      f.Fail(key, "expected a list of [x, y] points");
    out.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  return out;
}

// Tips and notches alternate, 180 / count degrees apart, starting with a tip straight up. Five
// points give ten corners at 90, 126, 162 degrees and so on.
std::vector<Vec2> StarPoints(int count, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < count * 2; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    float a = 90.0f + 180.0f * i / count;
    pts.push_back(Vec2{r, 0}.Rotated(a));
  }
  return pts;
}

// Fields left out keep the defaults of ShapeLayer. The shape decides which geometry is read and
// checked; paint and mode follow for all shapes alike.
ShapeLayer ReadLayer(const Fields& f) {
  ShapeLayer l;
  std::string shape;
  f.Read("shape", shape);
  if (shape.empty()) f.Fail("shape", "every layer names its shape");
  f.Read("center", l.center);
  f.Read("angle", l.angle);
  f.Read("radius", l.radius);
  f.Read("size", l.size);
  if (shape == "circle") {
    l.shape = ShapeKind::Circle;
  } else if (shape == "ellipse") {
    l.shape = ShapeKind::Ellipse;
    f.Read("radii", l.radii);
    if (!(l.radii.x > 0 && l.radii.y > 0)) f.Fail("radii", "both radii must be above 0");
  } else if (shape == "ring") {
    l.shape = ShapeKind::Ring;
    f.Read("width", l.ringWidth);
    if (!(l.ringWidth > 0)) f.Fail("width", "must be above 0");
  } else if (shape == "rect") {
    l.shape = ShapeKind::Rect;
    f.Read("cornerRadius", l.cornerRadius);
    l.cornerRadius = std::clamp(l.cornerRadius, 0.0f, std::min(l.size.x, l.size.y) * 0.5f);
  } else if (shape == "capsule") {
    l.shape = ShapeKind::Capsule;
    // One end is enough to choose this form; the other then stays at (0, 0), the picture's centre.
    // The half width comes from radius, and size is ignored.
    if (f.Has("from") || f.Has("to")) {
      l.capsuleFromEnds = true;
      f.Read("from", l.from);
      f.Read("to", l.to);
    }
  } else if (shape == "triangle" || shape == "polygon") {
    l.shape = ShapeKind::Polygon;
    l.points = ReadPoints(f, "points");
    if (l.points.empty() && shape == "triangle") {
      l.points = {
          {-l.size.x * 0.5f, -l.size.y * 0.5f}, {l.size.x * 0.5f, -l.size.y * 0.5f}, {0, l.size.y * 0.5f}};
    }
    if (l.points.size() < 3) f.Fail("points", "a polygon needs at least 3 points");
  } else if (shape == "star") {
    l.shape = ShapeKind::Polygon;
    int count = 5;
    // Taken from the radius read above, so that read has to stay first: radius 20 gives 9 unless
    // the recipe sets its own.
    float innerRadius = l.radius * 0.45f;
    f.Read("count", count);
    f.Read("innerRadius", innerRadius);
    if (count < 2 || count > 64) f.Fail("count", "expected 2 to 64 points");
    l.points = StarPoints(count, l.radius, innerRadius);
  } else if (shape == "full") {
    l.shape = ShapeKind::Full;
  } else {
    f.Fail("shape", "unknown shape '" + shape + "'");
  }
  // This leaves circles, rings and both forms of capsule. A capsule given by size does not use its
  // radius, and passes on the default of 16 when none is written.
  if (l.shape != ShapeKind::Polygon && l.shape != ShapeKind::Full && l.shape != ShapeKind::Ellipse &&
      l.shape != ShapeKind::Rect && !(l.radius > 0))
    f.Fail("radius", "must be above 0");
  if ((l.shape == ShapeKind::Rect || (l.shape == ShapeKind::Capsule && !l.capsuleFromEnds)) &&
      !(l.size.x > 0 && l.size.y > 0))
    f.Fail("size", "both sides must be above 0");

  f.Read("color", l.color);
  if (f.Has("gradient")) l.gradient = ReadGradient(f.Object("gradient"));
  f.Read("opacity", l.opacity);
  f.ReadEnum("mode", l.mode,
             {{"fill", PaintMode::Fill}, {"stroke", PaintMode::Stroke}, {"glow", PaintMode::Glow}});
  f.Read("softness", l.softness);
  // A ring reads its band from the same field, so a stroked ring uses one "width" both for the
  // band and for the lines along its two edges.
  if (l.mode == PaintMode::Stroke) f.Read("width", l.strokeWidth);
  f.Read("glow", l.glow);
  f.Read("glowPower", l.glowPower);
  f.Read("inner", l.inner);
  f.ReadEnum("blend", l.blend,
             {{"over", LayerBlend::Over}, {"add", LayerBlend::Add}, {"erase", LayerBlend::Erase}});
  if (l.softness < 0) f.Fail("softness", "must not be negative");
  if (l.mode == PaintMode::Stroke && !(l.strokeWidth > 0)) f.Fail("width", "must be above 0");
  if (l.mode == PaintMode::Glow && !(l.glow > 0)) f.Fail("glow", "must be above 0");
  // With a power of 0, pow gives 1 even where the falloff has reached 0, and the glow would fill
  // its whole box as a square.
  if (!(l.glowPower > 0)) f.Fail("glowPower", "must be above 0");
  return l;
}

}  // namespace

SpriteRecipe SpriteRecipe::Read(const Fields& f) {
  if (f.Empty() || !f.Node()->is_object()) f.Fail("", "expected a sprite recipe record");
  SpriteRecipe r;
  // Read as a list so that a wrong number of sides can be reported before either is used.
  std::vector<int> size;
  f.Read("size", size);
  if (size.size() != 2) f.Fail("size", "expected [width, height] in pixels");
  r.width = size[0];
  r.height = size[1];
  if (r.width < 1 || r.height < 1 || r.width > MaxPictureSide || r.height > MaxPictureSide)
    f.Fail("size", "each side must be 1 to 4096 pixels");
  // The default makes the longer side one unit: 64 x 32 pixels gives 64. It needs the checked
  // size, and has to be set before the field is read over it.
  r.pixelsPerUnit = static_cast<float>(std::max(r.width, r.height));
  f.Read("pixelsPerUnit", r.pixelsPerUnit);
  if (!(r.pixelsPerUnit > 0) || !std::isfinite(r.pixelsPerUnit)) f.Fail("pixelsPerUnit", "must be above 0");
  f.Read("pivot", r.pivot);
  f.ReadEnum("filter", r.filter, {{"linear", TextureFilter::Linear}, {"nearest", TextureFilter::Nearest}});
  if (!f.IsList("layers")) f.Fail("layers", "expected a list of shape layers");
  size_t n = f.Count("layers");
  for (size_t i = 0; i < n; ++i) r.layers.push_back(ReadLayer(f.At("layers", i)));
  return r;
}

// A scale of 1, zero, below zero or NaN returns the recipe unchanged.
SpriteRecipe SpriteRecipe::Scaled(float scale) const {
  SpriteRecipe r = *this;
  if (scale == 1 || !(scale > 0)) return r;
  // Rounded up, and a hair below a whole pixel stays on it (0.5 x 24 is 12, not 13).
  const auto side = [scale](int n) { return std::max(1, static_cast<int>(std::ceil(n * scale - 1e-3f))); };
  r.width = side(width);
  r.height = side(height);
  // Scaling this too keeps the sprite's size in the world: 64 pixels at 64 per unit become 32 at
  // 32, still one unit. A side that was rounded up comes out slightly larger.
  r.pixelsPerUnit = pixelsPerUnit * scale;
  // Every length of a layer belongs in this list; a new one left out would keep its full size in a
  // smaller picture. Angle, opacity, glowPower, inner and gradient positions are no lengths and
  // stay.
  for (ShapeLayer& l : r.layers) {
    l.center *= scale;
    l.radius *= scale;
    l.radii *= scale;
    l.ringWidth *= scale;
    l.size *= scale;
    l.cornerRadius *= scale;
    l.from *= scale;
    l.to *= scale;
    for (Vec2& p : l.points) p *= scale;
    l.softness *= scale;
    l.strokeWidth *= scale;
    l.glow *= scale;
    l.gradient.from *= scale;
    l.gradient.to *= scale;
    l.gradient.center *= scale;
    l.gradient.radius *= scale;
  }
  return r;
}

SpriteRecipe SpriteRecipe::FromJson(const nlohmann::json& json, std::string_view file) {
  ReadCheck check;
  SpriteRecipe recipe = Read(Fields(&json, file, nullptr, nullptr, &check));
  // Comes after Read, when all fields have been looked up with `check` attached, and before the
  // recipe is handed out.
  check.Finish();
  return recipe;
}

}  // namespace tw
