// The world's backdrop: the current world's picture on three stacked tiles and its scenery pieces,
// moved along as the camera climbs. Owned and driven by World.
#pragma once

#include <map>
#include <vector>

namespace tw {
class GameObject;
class Prefab;
}  // namespace tw

namespace tidewell {

class Background;
class MidLayerScenery;
class WorldManager;

class Backdrop {
 public:
  /// Three copies of `tileTemplate` on `tileLayer`, scaled to squares `viewWidth` world units wide,
  /// and three pieces of every scenery template of `worlds` on `sceneryLayer`, scaled by
  /// `sceneryScale` and switched off.
  void Build(const tw::Prefab& tileTemplate, tw::GameObject& tileLayer, tw::GameObject& sceneryLayer,
             float viewWidth, float sceneryScale, const WorldManager* worlds);

  /// The tiles reset and stacked upwards from world height `bottomY`.
  void StackTilesFrom(float bottomY);
  /// The tiles stacked upwards from their layer's origin (at re-entry from the surface).
  void StackTilesOnLayer();
  /// The current world's picture on the tiles and its scenery as the pieces in use.
  void ShowCurrentWorld(const WorldManager* worlds);
  /// Every piece of scenery switched off.
  void HideScenery();

  /// After the camera moved, with the view from `bottom` to `top` (world units): the tile left
  /// below moves above the others; pieces left below are freed, and one is placed above when the
  /// view has room for it, `sceneryHeight` being the pieces' height unit. No new piece at `level`s
  /// within 3 of a world start, so that a new world opens on clear water.
  void Scroll(float bottom, float top, float sceneryHeight, int level, const WorldManager* worlds);

  /// The run ended: the tiles fade to the game-over overlay.
  void StartGameOverFade();

  const std::vector<Background*>& Tiles() const { return tiles_; }
  const std::vector<MidLayerScenery*>& Pieces() const { return pieces_; }
  /// The three pieces of a scenery template (empty when it has none).
  const std::vector<MidLayerScenery*>& SceneryOf(const tw::Prefab* sceneryTemplate) const;
  /// A tile's height, world units.
  float TileSize() const { return tileSize_; }
  float TileScale() const { return tileScale_; }

 private:
  MidLayerScenery* UnusedPiece() const;

  std::vector<Background*> tiles_;  // bottom first
  float tileSize_ = 0;
  float tileScale_ = 1;
  std::map<const tw::Prefab*, std::vector<MidLayerScenery*>> scenery_;
  std::vector<MidLayerScenery*> pieces_;  // the current world's
};

}  // namespace tidewell
