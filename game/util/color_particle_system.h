// Particles whose start colour follows the current world's look.
#pragma once

#include "engine/core/component.h"
#include "game/world/color_type.h"

namespace tw {
class ParticleSystem;
}

namespace orvel::utility {

/// Each time it is switched on, puts the current world's colour of kind `color` into its particle
/// system's start colour: the one colour of a single-colour start, both colours of a two-colour
/// start. With keepAlpha the start colours keep their own alpha and take only red, green and blue.
/// Without a world service nothing changes.
class ColorParticleSystem : public tw::Component {
 public:
  tidewell::ColorType Color() const { return color; }
  bool KeepAlpha() const { return keepAlpha; }
  tw::ParticleSystem* Particles() const { return particles; }

  /// Fields: "color" ("Highlight", "Bright", "Back" or 0..2), "keepAlpha" (bool).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tidewell::ColorType color = tidewell::ColorType::Highlight;
  bool keepAlpha = false;
  tw::ParticleSystem* particles = nullptr;
};

}  // namespace orvel::utility
