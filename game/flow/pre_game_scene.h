// The first scene's start-up: fixes the frame rate and moves on to "Game" after one frame.
#pragma once

#include "engine/core/component.h"

namespace tidewell {

class PreGameScene : public tw::Component {
 public:
  void OnCreate() override;
  void OnStart() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Routine LoadGame();
};

}  // namespace tidewell
