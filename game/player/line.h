// One barrier of the shaft: a bar with a hole, placed by the world and broken by the player.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tw {
class SpriteRenderer;
class EdgeCollider;
}  // namespace tw

namespace tidewell {

class HoleLight;
class LineLightMask;
class LineShards;
class LineSide;

class Line : public tw::Component {
 public:
  /// How the player went through the hole (chosen by the player character, shown by the line).
  enum class BreakState { Perfect = 0, Standard = 1, GrazeLeft = 2, GrazeRight = 3 };

  /// Back to the template's state: hole closed and level, sides whole, out of use and switched off.
  void Reset();
  /// Marks the line placed in the shaft; `nextLevel` is the level above it (100 hides the light).
  void Use(int nextLevel);
  /// Moves the whole line (and so its hole) to local x `x`, world units.
  void SetHoleX(float x);
  /// Same as SetHoleX: the hole sits at the line's middle.
  void SetHoleOffsetX(float offset);
  /// Multiplies the hole's width by `scale` and moves both sides so that the bar meets the hole.
  void SetHoleScale(float scale);
  /// Tilts the line by `angle` degrees counter-clockwise; the hole light stays upright.
  void SetAngle(float angle);
  /// The hole's ends in world coordinates: [0] the left end, [1] the right end.
  std::array<tw::Vec2, 2> GetHolePoints() const;
  /// Shows a break at `worldBreakPoint`. `nextLevel` is the level after the break plus 1 (above 100:
  /// the line under the surface); `warping` when a shortcut carried the player through.
  void OnBreak(BreakState state, tw::Vec2 worldBreakPoint, int nextLevel, bool warping);
  /// Takes the current world's colours and line sprite.
  void UpdateColors();

  /// Placed in the shaft (between Use and Reset).
  bool InUse() const { return inUse; }
  /// Broken since the last Reset.
  bool Broken() const { return broken; }

  /// The hole scaler's local scale and its width in world units as the template has them.
  tw::Vec3 StdHoleScalerLocalScale() const { return stdHoleScalerLocalScale; }
  float StdHoleScalerWidth() const { return stdHoleScalerWidth; }

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  HoleLight* holeLight = nullptr;
  std::vector<LineLightMask*> masks;
  tw::SpriteRenderer* holeScaler = nullptr;
  tw::SpriteRenderer* holeSprite = nullptr;
  tw::GameObject* breakParticles = nullptr;
  tw::GameObject* perfect = nullptr;
  tw::GameObject* standardPoint = nullptr;
  tw::GameObject* grazePoint = nullptr;
  LineShards* standardShards = nullptr;
  tw::GameObject* graze = nullptr;
  tw::EdgeCollider* holeCollider = nullptr;
  LineSide* left = nullptr;
  LineSide* right = nullptr;
  tw::SpriteRenderer* light = nullptr;
  bool inUse = false;
  bool broken = false;
  tw::Vec3 stdHoleScalerLocalScale{1, 1, 1};
  float stdHoleScalerWidth = 1;
  tw::GameObject* holeScalerObject = nullptr;
};

}  // namespace tidewell
