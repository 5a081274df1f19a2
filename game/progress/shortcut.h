// One portal of the shortcut hat: carries the character into a later world.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace tw {
class Transform;
}

namespace tidewell {

/// A portal named "Shortcut_W2" .. "Shortcut_W5". The carrying animation comes with the
/// collection work; for now the portal pulls the character to its carrier and lets it swim on.
class Shortcut : public tw::Component {
 public:
  /// Takes the character (its transform) under the child "Animation" and pulls it to the
  /// carrier's origin at `speed` world units per second.
  void TransportHeroine(tw::Transform& heroine, float speed);
  /// Switches the portal off.
  void Hide();
  void SetActive();
  const std::string& Id() const { return id; }
  /// The first level of the destination world.
  int DestinationLevel() const { return destinationLevel; }
  int DestinationWorld() const { return destinationWorld; }

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::GameObject* animated = nullptr;
  int destinationWorld = 2;
  std::string id = "world2";
  int destinationLevel = 20;
};

}  // namespace tidewell
