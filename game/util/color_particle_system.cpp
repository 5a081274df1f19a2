// Start colours of particles taken from the current world.
#include "game/util/color_particle_system.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/util/color_helper.h"
#include "game/world/world_manager.h"

namespace orvel::utility {

// Overwrites a particle system's start colours with the current world's colour whenever the
// component is enabled. The settings come from content, the particle system is looked up at
// creation, and OnEnable brings both together.
void ColorParticleSystem::ReadFields(const tw::Fields& fields) {
  using tidewell::ColorType;
  fields.ReadEnum(
      "color", color,
      {{"Highlight", ColorType::Highlight}, {"Bright", ColorType::Bright}, {"Back", ColorType::Back}});
  fields.Read("keepAlpha", keepAlpha);
}

void ColorParticleSystem::OnCreate() { particles = gameObject().GetComponent<tw::ParticleSystem>(); }

void ColorParticleSystem::OnEnable() {
  auto* world = tidewell::WorldManager::Instance();
  if (!particles || !world) return;
  tw::Color c = world->GetCurrentColor(color);
  // Takes the slot's alpha before overwriting it, so with keepAlpha a two-colour start with alphas
  // 0.2 and 0.8 still has 0.2 and 0.8 afterwards.
  auto replace = [&](tw::Color& slot) { slot = keepAlpha ? ColorHelper::MixColorAndAlpha(c, slot) : c; };
  tw::StartColor& start = particles->startColor;
  // Start modes other than these two keep their colours.
  switch (start.mode) {
    case tw::StartColorMode::Color: replace(start.color); break;
    case tw::StartColorMode::TwoColors:
      replace(start.colorMin);
      replace(start.colorMax);
      break;
  }
}

}  // namespace orvel::utility
