// Trail points in a ring buffer, drawn as a tapered, fading strip.
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace tw {

namespace {
// Each frame OnLateUpdate passes the frame's delta to Step, which drops expired points and records
// the object's position, and Draw turns what remains into triangles. They share a ring: head_ is
// the slot of the oldest point, count_ the number of live ones, and At(i) maps age order to slots.
// A point stores the clock_ reading at its birth, so its age is a subtraction and no stored point
// needs updating as time passes.
constexpr int DefaultMaxPoints = 128;
constexpr int MaxPointsLimit = 4096;
}  // namespace

TrailRenderer::TrailRenderer() { SetMaxPoints(DefaultMaxPoints); }

void TrailRenderer::SetMaxPoints(int count) {
  // The lower bound also keeps the ring from being empty, since its size is the divisor in the
  // slot arithmetic.
  count = std::clamp(count, 2, MaxPointsLimit);
  points_.assign(static_cast<size_t>(count), Point{});
  // A full ring plus the live head gives count + 1 cross-sections of two vertices, joined by count
  // quads of six indices: 128 points need 258 vertices and 768 indices.
  vertices_.reserve(static_cast<size_t>(count + 1) * 2);
  indices_.reserve(static_cast<size_t>(count) * 6);
  head_ = count_ = 0;
}

// clock_ keeps running, because only differences between its readings matter.
void TrailRenderer::Clear() { head_ = count_ = 0; }

void TrailRenderer::AddPosition(Vec2 world) {
  int cap = MaxPoints();
  // A full ring gives up its oldest slot and the new point lands there: with cap 4, head_ 1 and
  // count_ 4, head_ becomes 2, count_ 3, and the write goes to (2 + 3) % 4 = 1.
  if (count_ == cap) {
    head_ = (head_ + 1) % cap;
    --count_;
  }
  points_[static_cast<size_t>((head_ + count_) % cap)] = {world, clock_};
  ++count_;
}

Vec2 TrailRenderer::GetPosition(int i) const { return i >= 0 && i < count_ ? At(i).position : Vec2{}; }

void TrailRenderer::Step(float seconds) {
  if (seconds > 0) clock_ += seconds;
  // Points lie oldest first, so the loop can stop at the first one still young enough. It runs
  // before the emitting test so that a trail that stopped emitting still drains away.
  while (count_ > 0 && clock_ - At(0).born >= time) {
    head_ = (head_ + 1) % MaxPoints();
    --count_;
  }
  if (!emitting) return;
  Vec2 here = transform().Position().xy();
  // The empty test must come first, since At(count_ - 1) needs a recorded point.
  if (count_ == 0 || Vec2::Distance(At(count_ - 1).position, here) >= minVertexDistance) AddPosition(here);
}

float TrailRenderer::WidthAt(float t) const {
  t = math::Clamp01(t);
  if (widthCurve.empty()) return math::Lerp(startWidth, endWidth, t);
  if (widthCurve.size() == 1) return widthCurve[0];
  float f = t * static_cast<float>(widthCurve.size() - 1);
  // With three widths and t = 0.75, f is 1.5 and the result lies halfway between entries 1 and 2.
  // At t = 1 the cap keeps i + 1 inside the curve and the blend factor becomes 1, giving the last
  // entry.
  size_t i = std::min(static_cast<size_t>(f), widthCurve.size() - 2);
  return math::Lerp(widthCurve[i], widthCurve[i + 1], f - static_cast<float>(i));
}

Bounds TrailRenderer::GetBounds() const {
  if (count_ == 0) return {};
  float z = transform().Position().z;
  Bounds b;
  b.Encapsulate({transform().Position().xy(), z});
  // The widest value anywhere pads the whole box, so it may be larger than the strip itself.
  float w = std::max(startWidth, endWidth);
  for (float v : widthCurve) w = std::max(w, v);
  for (int i = 0; i < count_; ++i) b.Encapsulate({At(i).position, z});
  b.extents.x += w * 0.5f;
  b.extents.y += w * 0.5f;
  return b;
}

void TrailRenderer::Draw(RenderContext& context) const {
  if (count_ == 0 || time <= 0) return;
  const Sprite& s = sprite_ ? *sprite_ : Sprite::SoftStrip();
  // The strip runs from the head (the object now) back to the oldest point.
  int n = count_ + (emitting ? 1 : 0);
  if (n < 2) return;
  auto point = [&](int k) -> Vec2 {  // k = 0 is the head
    // While emitting, the live position takes k = 0 and shifts the recorded points by one: with
    // three points, k = 1 is At(2) and k = 3 is At(0).
    if (emitting) return k == 0 ? transform().Position().xy() : At(count_ - k).position;
    return At(count_ - 1 - k).position;
  };
  auto age = [&](int k) -> float {
    if (emitting && k == 0) return 0;
    int i = emitting ? count_ - k : count_ - 1 - k;
    return (clock_ - At(i).born) / time;
  };
  vertices_.clear();
  indices_.clear();
  const Affine& px = context.WorldToPixels();
  Vec2 lastNormal{0, 1};
  for (int k = 0; k < n; ++k) {
    // Interior points take their direction from both neighbours; the clamped indexes make the two
    // ends use their single neighbour.
    Vec2 prev = point(std::max(k - 1, 0)), next = point(std::min(k + 1, n - 1));
    Vec2 dir = (next - prev).Normalized();
    // Coincident neighbours give no direction, as when the head sits on the only recorded point,
    // so the previous normal is reused.
    Vec2 normal = dir == Vec2{} ? lastNormal : Vec2{-dir.y, dir.x};
    lastNormal = normal;
    float t = math::Clamp01(age(k));
    float half = WidthAt(t) * 0.5f;
    Color c = Color::Lerp(startColor, endColor, t);
    Vec2 p = point(k);
    float u = s.U0() + (s.U1() - s.U0()) * t;
    Vertex a, b;
    Vec2 pa = px.Apply(p + normal * half), pb = px.Apply(p - normal * half);
    a.x = pa.x, a.y = pa.y, a.u = u, a.v = s.V0();
    b.x = pb.x, b.y = pb.y, b.u = u, b.v = s.V1();
    DrawList::SetColor(a, c);
    DrawList::SetColor(b, c);
    vertices_.push_back(a);
    vertices_.push_back(b);
    if (k > 0) {
      // Cross-section k owns vertices 2k and 2k + 1. For k = 1 the triangles are 0, 1, 3 and 0, 3,
      // 2.
      int i0 = (k - 1) * 2;
      const int quad[6] = {i0, i0 + 1, i0 + 3, i0, i0 + 3, i0 + 2};
      indices_.insert(indices_.end(), quad, quad + 6);
    }
  }
  context.List().AddTriangles(s.Texture().Texture(), blend, vertices_.data(),
                              static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
}

void TrailRenderer::OnEnable() {
  WorldRenderer::OnEnable();
  // The object may have moved while disabled, and old points would be joined to its new place.
  Clear();
}

void TrailRenderer::OnLateUpdate() {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return;
  const FrameTime& t = rt->Time();
  Step(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void TrailRenderer::ReadFields(const Fields& f) {
  f.Read("time", time);
  f.Read("startWidth", startWidth);
  f.Read("endWidth", endWidth);
  f.Read("widthCurve", widthCurve);
  f.Read("startColor", startColor);
  f.Read("endColor", endColor);
  f.Read("minVertexDistance", minVertexDistance);
  f.Read("emitting", emitting);
  f.Read("useUnscaledTime", useUnscaledTime);
  f.ReadEnum("blend", blend, {{"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}});
  int max = MaxPoints();
  f.Read("maxPoints", max);
  // SetMaxPoints would clamp a bad count silently, so the raw value is checked first.
  if (max < 2 || max > MaxPointsLimit) f.Fail("maxPoints", "expected 2 to 4096");
  SetMaxPoints(max);
  ReadSpriteField(f, "sprite", sprite_);
  // Written as a negation so that NaN is refused too.
  if (!(time > 0)) f.Fail("time", "must be above 0");
  ReadSortingFields(f);
}

}  // namespace tw
