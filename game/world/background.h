// One background tile of the shaft, with the overlay that fades in at game over.
#pragma once

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace tw {
class SpriteRenderer;
}

namespace tidewell {

/// The world streaming moves three of these up the shaft and gives them the current world's image.
class Background : public tw::Component {
 public:
  /// Hides the game-over overlay.
  void Reset();
  /// Shows the overlay white and transparent and fades its alpha to 1 over 0.5 s, linear; starts
  /// again from transparent when already faded.
  void StartGameOverFade();
  /// The tile sprite's bounds in the world.
  tw::WorldRect GetBounds() const;
  /// The tile's sprite, so that the world can put the current world's image into it.
  tw::SpriteRenderer* Sprite() const { return sprite; }
  tw::SpriteRenderer* GameOverSprite() const { return gameOverSprite; }

  /// Fields: "sprite", "gameOverSprite" (references to objects with a SpriteRenderer).
  void ReadFields(const tw::Fields& fields) override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::SpriteRenderer* sprite = nullptr;
  tw::SpriteRenderer* gameOverSprite = nullptr;
  tw::Tween fade;
};

}  // namespace tidewell
