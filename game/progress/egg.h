// An egg lying in a level (a heroine's or a shortcut's), collected by the character.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace tw {
class Sprite;
class SpriteRenderer;
}  // namespace tw

namespace tidewell {

class PlayerEgg;

/// The egg record of a field egg; its trailing behaviour (PlayerEgg) sits on the same object and
/// stays disabled until the egg is collected.
class Egg : public tw::Component {
 public:
  const std::string& ItemId() const { return itemId; }
  void SetItemId(std::string id) { itemId = std::move(id); }
  /// The character touched it: the trailing behaviour is switched on, the egg's own collision
  /// areas off, its pictures moved to the "GameFront" layer, its particles hidden.
  void OnCollected();
  /// Whether `ItemId` names a shortcut.
  bool IsShortcut() const;
  void HideParticles();
  /// The inner and the shell picture of the egg (children "Core" and "Shell").
  void SetCoreSprite(const tw::Sprite* sprite);
  void SetShellSprite(const tw::Sprite* sprite);
  /// The trailing behaviour on the same object.
  tidewell::PlayerEgg* PlayerEgg() const { return playerEgg; }

  /// Fields: "itemId" (string).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  std::string itemId;
  tw::SpriteRenderer* core = nullptr;
  tw::SpriteRenderer* shell = nullptr;
  tidewell::PlayerEgg* playerEgg = nullptr;
};

}  // namespace tidewell
