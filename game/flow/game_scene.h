// Sends a "Game" scene opened without the services back through "PreGame".
#pragma once

#include "engine/core/component.h"

namespace tidewell {

class GameScene : public tw::Component {
 public:
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

}  // namespace tidewell
