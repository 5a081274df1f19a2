// Sutherland-Hodgman clipping against the half-planes of a convex mask.
#include "engine/render/mask_clip.h"

#include <cmath>

namespace tw {

namespace {

// Cuts convex polygons by the edges of a convex mask, one half-plane at a time. Both entry points
// first bring the mask into counter-clockwise order, so that its inside lies to the left of each
// edge. ClipInside then narrows the polygon edge by edge, while ClipOutside also saves what each
// edge cuts away. Masks with more corners than this limit are treated like masks without area.
constexpr int MaxMaskCorners = 16;

// Cross product: positive when p lies left of a->b with y up, 0 on the line. For a (0,0), b (2,0)
// and p (1,3) it is 2 * 3 = 6.
float Side(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

ClipVertex Mix(const ClipVertex& x, const ClipVertex& y, float t) {
  return {Vec2::Lerp(x.p, y.p, t), Vec2::Lerp(x.uv, y.uv, t), Color::Lerp(x.c, y.c, t)};
}

float SignedArea(const Vec2* pts, int n) {
  float a = 0;
  // j trails i and starts at the last corner, so the closing edge is counted too.
  for (int i = 0, j = n - 1; i < n; j = i++) a += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
  return a * 0.5f;
}

// Copies the mask's corners counter-clockwise; false without area or with too many corners.
bool Orient(const Vec2* mask, int n, Vec2* out) {
  if (n < 3 || n > MaxMaskCorners) return false;
  float area = SignedArea(mask, n);
  // The negated test also refuses a NaN area.
  if (!(std::fabs(area) > 1e-9f)) return false;
  for (int i = 0; i < n; ++i) out[i] = area > 0 ? mask[i] : mask[n - 1 - i];
  return true;
}

}  // namespace

float ClipPolygon::Area() const {
  float a = 0;
  for (int i = 0, j = count - 1; i < count; j = i++) a += v[j].p.x * v[i].p.y - v[i].p.x * v[j].p.y;
  return a * 0.5f;
}

bool ClipHalfPlane(const ClipPolygon& poly, Vec2 a, Vec2 b, ClipPolygon& out) {
  // The output is emptied before the input is read, so `out` must not be the same object as
  // `poly`; the callers below go through a temporary copy.
  out.count = 0;
  if (poly.count < 3) return false;
  for (int i = 0; i < poly.count; ++i) {
    const ClipVertex& cur = poly.v[i];
    const ClipVertex& nxt = poly.v[(i + 1) % poly.count];
    float sc = Side(a, b, cur.p), sn = Side(a, b, nxt.p);
    bool inCur = sc >= 0, inNxt = sn >= 0;
    if (inCur) {
      if (out.count >= ClipPolygon::Capacity) return false;
      out.v[out.count++] = cur;
    }
    if (inCur != inNxt) {
      if (out.count >= ClipPolygon::Capacity) return false;
      // The crossing point follows from the two signed distances: 3 and -1 give t = 0.75. Exactly
      // one end is inside here, so the divisor cannot be 0.
      out.v[out.count++] = Mix(cur, nxt, sc / (sc - sn));
    }
  }
  // Rejects slivers and mere contact along an edge, which leave corners but no area.
  return out.count >= 3 && std::fabs(out.Area()) > 1e-9f;
}

bool ClipInside(const ClipPolygon& poly, const Vec2* mask, int maskCount, ClipPolygon& out) {
  Vec2 m[MaxMaskCorners];
  if (!Orient(mask, maskCount, m)) return false;
  ClipPolygon tmp = poly;
  for (int i = 0; i < maskCount; ++i) {
    if (!ClipHalfPlane(tmp, m[i], m[(i + 1) % maskCount], out)) return false;
    tmp = out;
  }
  return true;
}

int ClipOutside(const ClipPolygon& poly, const Vec2* mask, int maskCount, ClipPolygon* out, int maxOut) {
  Vec2 m[MaxMaskCorners];
  if (maxOut <= 0) return 0;
  if (!Orient(mask, maskCount, m)) {
    out[0] = poly;
    return 1;
  }
  // Piece i lies outside edge i and inside edges 0..i-1; together they tile poly minus the mask.
  int pieces = 0;
  ClipPolygon rest = poly, tmp;
  for (int i = 0; i < maskCount && pieces < maxOut; ++i) {
    Vec2 a = m[i], b = m[(i + 1) % maskCount];
    // Swapping the edge's ends keeps its outer side. If nothing is there, the slot is reused for
    // the next edge.
    if (ClipHalfPlane(rest, b, a, out[pieces])) ++pieces;
    // Once nothing remains inside the edges so far, later edges have nothing to cut.
    if (!ClipHalfPlane(rest, a, b, tmp)) break;
    rest = tmp;
  }
  return pieces;
}

}  // namespace tw
