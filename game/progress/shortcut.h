// One portal of the shortcut hat: carries the character into a later world.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace tw {
class Animator;
class Transform;
}  // namespace tw

namespace tidewell {

class ShortcutHat;

/// A portal named "Shortcut_W2" .. "Shortcut_W5": its destination world comes from the last digit
/// of its name. The character swims into its trigger (tag "Shortcut"), is pulled onto the child
/// "Animation", and the carrying clip ("shortcut_world_2_3" or "shortcut_world_4_5") takes it
/// up through the first line's hole; the break there hands it back to the run.
class Shortcut : public tw::Component {
 public:
  static constexpr const char* IdleState = "shortcut_world_idle";
  static constexpr const char* CarryLowState = "shortcut_world_2_3";
  static constexpr const char* CarryHighState = "shortcut_world_4_5";

  /// Takes the character (its transform) under "Animation", pulls it to the carrier's origin and
  /// turns it upright at `speed` world units per second (linear), then plays the carrying clip.
  void TransportHeroine(tw::Transform& heroine, float speed);
  /// The profile has paid at least the catalogue price of this portal's shortcut.
  bool IsOpen() const;
  /// Switched on and idling (a quarter cycle per world apart) when open, else switched off.
  void ShowIfOpen();
  void Hide();
  void SetActive();
  /// The whole hat off (for the portals' animations).
  void HideAll();

  const std::string& Id() const { return id; }
  /// The first level of the destination world.
  int DestinationLevel() const { return destinationLevel; }
  int DestinationWorld() const { return destinationWorld; }

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  ShortcutHat* hat = nullptr;          // part of my template's parent
  tw::Animator* animator = nullptr;    // on my own object
  tw::GameObject* animated = nullptr;  // the carrier, child "Animation"
  int destinationWorld = 2;
  std::string id = "world2";
  int destinationLevel = 20;
};

}  // namespace tidewell
