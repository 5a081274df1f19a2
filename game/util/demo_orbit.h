// The render demo scene's moving things (content/Scenes/RenderDemo).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace orvel::utility {

/// Circles its object around where it started, on a flattened ellipse.
class DemoOrbit final : public tw::Component {
 public:
  void ReadFields(const tw::Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  float radius_ = 1;  ///< units
  float speed_ = 90;  ///< degrees per second
  float angle_ = 0;   ///< degrees
  tw::Vec3 centre_;
};

}  // namespace orvel::utility
