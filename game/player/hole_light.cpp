// HoleLight: the glow over a closed hole, opened by a break, tinted by the current world.
#include "game/player/hole_light.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/util/color_helper.h"
#include "game/util/transform_extensions.h"
#include "game/world/world_manager.h"

namespace tidewell {

using orvel::utility::TransformExtensions;

// Looks up the glow's parts once, then switches them together; a part that is not found stays null
// and is skipped. Open turns parts off but leaves the object active, while Off deactivates the
// object alone, so Reset restores both levels. Colours are pulled from the world only when
// UpdateColors is called.
void HoleLight::OnCreate() {
  animator = gameObject().GetComponent<tw::Animator>();
  open = TransformExtensions::Find<tw::SpriteRenderer>(transform(), "Open");
  particles = TransformExtensions::Find<tw::ParticleSystem>(transform(), "Particle System");
  light1 = TransformExtensions::Find<tw::SpriteRenderer>(transform(), "Light1");
  light2 = TransformExtensions::Find<tw::SpriteRenderer>(transform(), "Light2");
}

void HoleLight::Reset() {
  gameObject().SetActive(true);
  if (animator) animator->SetEnabled(true);
  if (particles) particles->gameObject().SetActive(true);
  if (light1) light1->SetEnabled(true);
  if (light2) light2->SetEnabled(true);
}

void HoleLight::Open() {
  if (animator) animator->SetEnabled(false);
  if (particles) particles->gameObject().SetActive(false);
  if (light1) light1->SetEnabled(false);
  if (light2) light2->SetEnabled(false);
}

void HoleLight::Off() { gameObject().SetActive(false); }

void HoleLight::UpdateColors() {
  const WorldManager* wm = WorldManager::Instance();
  // Without a world manager the present colours stay.
  if (!wm) return;
  using orvel::utility::ColorHelper;
  const tw::Color highlight = wm->GetCurrentHighlightColor();
  for (tw::SpriteRenderer* s : {open, light1, light2})
    if (s) s->color = ColorHelper::MixColorAndAlpha(highlight, s->color);
  if (particles) {
    tw::StartColor& c = particles->startColor;
    // The alpha must be read before the mode is overwritten. A two-colour range whose colorMax
    // alpha is 0.6 becomes one highlight colour with alpha 0.6, and the next call finds that alpha
    // in c.color.
    const float alpha = c.mode == tw::StartColorMode::Color ? c.color.a : c.colorMax.a;
    c.mode = tw::StartColorMode::Color;
    c.color = ColorHelper::MixColorAndAlpha(highlight, alpha);
  }
}

}  // namespace tidewell
