// A ribbon behind a moving object: points recorded as it moves, kept for `time` seconds, drawn as a
// strip that narrows and fades from the object to the tail.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite.h"
#include "engine/render/world_renderer.h"

namespace tw {

/// Points are recorded in the object's OnLateUpdate (scaled frame time, or real time with
/// useUnscaledTime) whenever it has moved minVertexDistance from the last one, into a ring of
/// maxPoints (the oldest is dropped when it is full). The strip runs from the object's present
/// position through the points; a point's place along it is its age / time (0 at the head, 1 at
/// the tail), which picks its width and colour. No allocation while it runs.
class TrailRenderer : public WorldRenderer {
 public:
  TrailRenderer();

  float time = 0.5f;        ///< seconds a point lives
  float startWidth = 0.2f;  ///< world units at the head
  float endWidth = 0;       ///< world units at the tail
  /// When not empty: widths (world units) at evenly spaced places from head to tail, replacing
  /// startWidth and endWidth.
  std::vector<float> widthCurve;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.05f;  ///< world units
  bool emitting = true;
  bool useUnscaledTime = false;
  BlendMode blend = BlendMode::Alpha;

  const Sprite* GetSprite() const { return sprite_; }
  /// nullptr: a strip with soft long edges. The picture's u runs along the trail, v across it.
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }

  int MaxPoints() const { return static_cast<int>(points_.size()); }
  /// Resizing clears the trail.
  void SetMaxPoints(int count);

  /// Wipes every point (the trail starts again from where the object is).
  void Clear();
  /// Records a point now, in the world.
  void AddPosition(Vec2 world);
  /// Advances by `seconds` and records the object's position (the frame does this by itself).
  void Step(float seconds);

  int PositionCount() const { return count_; }
  /// Point i, 0 the oldest.
  Vec2 GetPosition(int i) const;
  /// Width at place t along the trail (0 head, 1 tail).
  float WidthAt(float t) const;

  Bounds GetBounds() const override;
  void Draw(RenderContext& context) const override;

  /// Fields: "time", "startWidth", "endWidth", "widthCurve", "startColor", "endColor",
  /// "minVertexDistance", "emitting", "useUnscaledTime", "maxPoints", "sprite", "blend",
  /// "sortingLayer", "sortingOrder".
  void ReadFields(const Fields& fields) override;
  void OnEnable() override;
  void OnLateUpdate() override;
  bool WantsUpdate() const override { return false; }

 private:
  struct Point {
    Vec2 position;
    float born = 0;
  };
  const Point& At(int i) const { return points_[static_cast<size_t>((head_ + i) % points_.size())]; }

  std::vector<Point> points_;
  int head_ = 0;  // index of the oldest point
  int count_ = 0;
  float clock_ = 0;
  const Sprite* sprite_ = nullptr;
  mutable std::vector<Vertex> vertices_;
  mutable std::vector<int> indices_;
};

}  // namespace tw
