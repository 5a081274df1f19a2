// Marks the small score effect shown where an essence pickup is taken; its look is the template's.
#pragma once

#include "engine/core/component.h"

namespace tidewell {

class GameScore1 : public tw::Component {
 public:
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

}  // namespace tidewell
