// Painting recipe layers: signed distances give every edge a one-pixel anti-aliased ramp, glows a
// smooth falloff; layers are composited with premultiplied alpha and dithered down to 8 bits.
#include <algorithm>
#include <cmath>

#include "engine/render/sprite_recipe.h"

namespace tw {

namespace {

// Positive when b lies counter-clockwise of a, negative when clockwise: (1, 0) with (0, 1) gives
// 1. PolygonDistance uses the sign to tell on which side of an edge a point is.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Projects p onto the line through a and b, with t held to 0..1 so that past an end the distance
// is to that end. A segment of no length takes t = 0, so a capsule whose ends coincide comes out
// as a circle.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.LengthSquared();
  float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Length();
}

// Keeps the smallest squared distance to an edge and takes one square root at the end. The sign
// flips for each edge that crosses p's height on its right, so an odd count leaves it negative
// (inside) in either winding. v must not be empty: v[0] is read at once.
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
  float d2 = (p - v[0]).LengthSquared();
  float sign = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i];
    Vec2 w = p - v[i];
    float len2 = e.LengthSquared();
    float t = len2 > 0 ? std::clamp(Vec2::Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
    d2 = std::min(d2, (w - e * t).LengthSquared());
    // The test is half-open: one end at or below p, the other strictly above. A corner exactly at
    // p's height is thus not counted twice, and a level edge never counts.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = Cross(e, w)> 0;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d2);
}

// Coverage is one half on the edge itself. Without softness it runs from 1 at d = -0.5 to 0 at d =
// 0.5; with softness 4, d = 1 gives t = 0.25 and, smoothed, about 0.16.
float Ramp(float d, float softness) {
  float w = std::max(1.0f, softness);
  float t = std::clamp(0.5f - d / w, 0.0f, 1.0f);
  return softness > 0 ? t * t * (3 - 2 * t) : t;
}

// A hash of the pixel position in -0.5..0.5: dithering that breaks up gradient bands.
float Dither(int x, int y) {
  // Unsigned arithmetic, since the products are meant to wrap. The result depends on the position
  // alone, so painting a recipe again gives the same pixels.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>(h & 0xffff) / 65535.0f - 0.5f;
}

// The 0.5 turns the cast's truncation into rounding: 0.5 gives 128, or 127 with a dither of -0.5.
// The clamp has to come before the cast, which is undefined for values out of range.
uint8_t Quantize(float v, float dither) {
  return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f + dither, 0.0f, 255.0f));
}

}  // namespace

// Relies on positions being ascending and as many as the colours. Two equal positions make a hard
// step: t exactly there takes the earlier colour, t just above starts from the later one.
Color Gradient::At(float t) const {
  if (colors.empty()) return Color::White();
  if (t <= positions.front()) return colors.front();
  for (size_t i = 1; i < colors.size(); ++i) {
    if (t <= positions[i]) {
      float span = positions[i] - positions[i - 1];
      float k = span > 0 ? (t - positions[i - 1]) / span : 1.0f;
      return Color::Lerp(colors[i - 1], colors[i], k);
    }
  }
  return colors.back();
}

// p is measured from the picture's centre, as Rasterize passes it, so a gradient does not follow
// its layer's center or angle.
Color Gradient::Sample(Vec2 p) const {
  switch (kind) {
    case GradientKind::Linear: {
      Vec2 ab = to - from;
      // The projection on from-to as a fraction: from (0, 0) to (0, 10), the point (3, 5) gives 50
      // / 100 = 0.5. Equal ends would divide by zero, so ReadGradient refuses them.
      return At(Vec2::Dot(p - from, ab) / ab.LengthSquared());
    }
    case GradientKind::Radial: return At((p - center).Length() / radius);
    case GradientKind::None: break;
  }
  return colors.empty() ? Color::White() : colors.front();
}

// Turns p back into the shape's own upright frame and measures there. A capsule given by its ends
// is the exception: it uses p directly, so center and angle do not affect it.
float ShapeLayer::Distance(Vec2 p) const {
  Vec2 q = (p - center).Rotated(-angle);
  switch (shape) {
    case ShapeKind::Circle: return q.Length() - radius;
    case ShapeKind::Ellipse: {
      // A close approximation of the distance near the edge, which is all the ramp needs.
      Vec2 a{q.x / radii.x, q.y / radii.y};
      Vec2 b{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)};
      float k0 = a.Length(), k1 = b.Length();
      // At the centre both lengths go to zero and the quotient below has no value; the nearest
      // edge is the smaller radius away.
      if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
      return k0 * (k0 - 1.0f) / k1;
    }
    case ShapeKind::Ring: return std::fabs(q.Length() - radius) - ringWidth * 0.5f;
    case ShapeKind::Rect: {
      // The half-size is shrunk by the corner radius and the distance reduced by it again, which
      // rounds the corners. For 32 x 32 with radius 4, h is 12 and q = (20, 0) gives 8 - 4 = 4.
      Vec2 h{size.x * 0.5f - cornerRadius, size.y * 0.5f - cornerRadius};
      Vec2 d{std::fabs(q.x) - h.x, std::fabs(q.y) - h.y};
      Vec2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
      return outside.Length() + std::min(std::max(d.x, d.y), 0.0f) - cornerRadius;
    }
    case ShapeKind::Capsule: {
      if (capsuleFromEnds) return SegmentDistance(p, from, to) - radius;
      float r = std::min(size.x, size.y) * 0.5f;
      Vec2 half = size.x >= size.y ? Vec2{size.x * 0.5f - r, 0} : Vec2{0, size.y * 0.5f - r};
      return SegmentDistance(q, -half, half) - r;
    }
    case ShapeKind::Polygon: return PolygonDistance(q, points);
    case ShapeKind::Full: return -1e6f;
  }
  return 1e6f;
}

float ShapeLayer::Coverage(Vec2 p) const {
  float d = Distance(p);
  switch (mode) {
    case PaintMode::Fill: return Ramp(d, softness);
    case PaintMode::Stroke: return Ramp(std::fabs(d) - strokeWidth * 0.5f, softness);
    case PaintMode::Glow: {
      // Inside, the light goes from 1 at the edge to `inner` over the softness (at least one
      // pixel), so it meets the outer falloff without a step.
      if (d <= 0) return math::Lerp(1.0f, inner, std::clamp(-d / std::max(1.0f, softness), 0.0f, 1.0f));
      // With glow 8 and power 2, a point 4 pixels out gets 0.5 squared, 0.25. At d = glow it
      // reaches 0, which is why Reach adds just `glow`.
      float t = std::clamp(1.0f - d / glow, 0.0f, 1.0f);
      return std::pow(t, glowPower);
    }
  }
  return 0;
}

// Must never be smaller than what Coverage paints, or Rasterize cuts the layer off at the box. A
// new shape or mode that reaches further has to widen it here.
bool ShapeLayer::Reach(Vec2& lo, Vec2& hi) const {
  float extra = 1.5f + softness;
  if (mode == PaintMode::Stroke) extra += strokeWidth * 0.5f;
  if (mode == PaintMode::Glow) extra += glow;
  if (shape == ShapeKind::Capsule && capsuleFromEnds) {
    float r = radius + extra;
    lo = {std::min(from.x, to.x) - r, std::min(from.y, to.y) - r};
    hi = {std::max(from.x, to.x) + r, std::max(from.y, to.y) + r};
    return true;
  }
  float r = 0;  // how far the edge can lie from the centre, at any angle
  switch (shape) {
    case ShapeKind::Circle: r = radius; break;
    case ShapeKind::Ellipse: r = std::max(radii.x, radii.y); break;
    case ShapeKind::Ring: r = radius + ringWidth * 0.5f; break;
    case ShapeKind::Rect:
    case ShapeKind::Capsule: r = 0.5f * size.Length(); break;
    case ShapeKind::Polygon:
      for (const Vec2& p : points) r = std::max(r, p.Length());
      break;
    case ShapeKind::Full: return false;
  }
  r += extra;
  lo = center - Vec2{r, r};
  hi = center + Vec2{r, r};
  return true;
}

Image SpriteRecipe::Rasterize() const {
  const int w = width, h = height;
  // Premultiplied RGBA while compositing.
  std::vector<float> acc(static_cast<size_t>(w) * h * 4, 0.0f);
  for (const ShapeLayer& layer : layers) {
    // Only the pixels the layer can reach; pixel (x, y) has its centre at x + 0.5 - w/2, h/2 - y - 0.5.
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    Vec2 lo, hi;
    if (layer.Reach(lo, hi)) {
      // Rows count downwards while y points up, so the first row comes from hi.y and the last from
      // lo.y. A box wholly outside the picture leaves an empty range.
      x0 = std::max(0, static_cast<int>(std::floor(lo.x + w * 0.5f)));
      x1 = std::min(w, static_cast<int>(std::ceil(hi.x + w * 0.5f)) + 1);
      y0 = std::max(0, static_cast<int>(std::floor(h * 0.5f - hi.y)));
      y1 = std::min(h, static_cast<int>(std::ceil(h * 0.5f - lo.y)) + 1);
    }
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        Vec2 p{x + 0.5f - w * 0.5f, h * 0.5f - (y + 0.5f)};
        float cov = layer.Coverage(p) * layer.opacity;
        if (cov <= 0) continue;
        float* d = &acc[(static_cast<size_t>(y) * w + x) * 4];
        if (layer.blend == LayerBlend::Erase) {
          // inner and opacity are read without an upper limit, so cov can pass 1; unchecked, k
          // would turn negative. All four channels shrink together because they are premultiplied.
          float k = 1.0f - std::min(cov, 1.0f);
          d[0] *= k, d[1] *= k, d[2] *= k, d[3] *= k;
          continue;
        }
        // A gradient is tinted by the layer's colour (white unless given).
        Color c =
            layer.gradient.kind == GradientKind::None ? layer.color : layer.gradient.Sample(p) * layer.color;
        float a = std::clamp(c.a * cov, 0.0f, 1.0f);
        float sr = c.r * a, sg = c.g * a, sb = c.b * a;
        if (layer.blend == LayerBlend::Add) {
          // Colour sums without a limit and may exceed alpha; Quantize clips it after the division
          // below.
          d[0] += sr, d[1] += sg, d[2] += sb;
          d[3] = d[3] + a * (1.0f - d[3]);
        } else {
          float k = 1.0f - a;
          d[0] = sr + d[0] * k, d[1] = sg + d[1] * k, d[2] = sb + d[2] * k, d[3] = a + d[3] * k;
        }
      }
    }
  }

  Image img(w, h);
  std::vector<uint8_t> known(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      const float* s = &acc[i * 4];
      float a = std::clamp(s[3], 0.0f, 1.0f);
      float dz = Dither(x, y);
      // Alpha is not dithered near its ends, where noise would lift almost empty pixels to 1 and
      // drop almost solid ones to 254.
      uint8_t a8 = Quantize(a, dz * (a > 0.002f && a < 0.998f ? 1.0f : 0.0f));
      if (a8 == 0) continue;
      float inv = 1.0f / std::max(a, 1e-6f);
      img.Set(x, y, {Quantize(s[0] * inv, dz), Quantize(s[1] * inv, dz), Quantize(s[2] * inv, dz), a8});
      known[i] = 1;
    }
  }

  // Bleed colour into the transparent border so that linear filtering does not pull in black.
  std::vector<uint8_t> next = known;
  // Each pass grows the coloured border by one pixel, four at most. Alpha stays 0 there.
  for (int pass = 0; pass < 4; ++pass) {
    bool changed = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        if (known[i]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[static_cast<size_t>(ny) * w + nx]) continue;
            Rgba8 q = img.At(nx, ny);
            r += q.r, g += q.g, b += q.b, ++n;
          }
        }
        if (n == 0) continue;
        img.Set(x, y,
                {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 0});
        // Marked in `next`, not `known`, so that a pixel filled in this pass is no source until
        // the following one; otherwise colour would smear along the scan order.
        next[i] = 1;
        changed = true;
      }
    }
    known = next;
    if (!changed) break;
  }
  return img;
}

}  // namespace tw
