// A light mask inside the hole that leans with a tilted line while its shape stays vertical.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace tw {
class SpriteMask;
}

namespace tidewell {

class LineLightMask : public tw::Component {
 public:
  /// Leans the mask for a line tilted by `angle` degrees.
  void SetSkewFromAngle(float angle);
  /// Upright again (SetSkewFromAngle(0)).
  void Reset();

  /// The "_HorizontalSkew" value last given to the mask's material.
  float HorizontalSkew() const { return horizontalSkew; }

  /// Fields: "orvelMaskType" (material name of the mask).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  std::string orvelMaskType;
  tw::SpriteMask* mask = nullptr;
  float horizontalSkew = 0;
};

}  // namespace tidewell
