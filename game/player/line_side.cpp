// LineSide: one end of the bar, whole or broken off, in the current world's colours.
#include "game/player/line_side.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/util/transform_extensions.h"
#include "game/world/world_manager.h"

namespace tidewell {

using orvel::utility::TransformExtensions;

// Keeps one end of a bar: OnCreate looks its parts up once by child name, and the other methods
// switch them between whole, broken and off. OnCreate must run first, since Reset moves the side
// back to the position saved there. A part that was not found stays null and is skipped. Reset
// undoes both BreakOff and Hide, while UpdateColors changes only sprite and colours, not what is
// shown.
void LineSide::OnCreate() {
  stdLocalPosition = transform().LocalPosition();
  breakEnd = TransformExtensions::Find<tw::SpriteRenderer>(transform(), "Broken");
  breakParticle = TransformExtensions::Find<tw::ParticleSystem>(transform(), "Broken Particle");
  end = TransformExtensions::Find<tw::SpriteRenderer>(transform(), "End");
  gradient = TransformExtensions::Find<tw::SpriteRenderer>(transform(), "Gradient");
}

void LineSide::Reset() {
  if (breakEnd) breakEnd->SetEnabled(true);
  if (breakParticle) breakParticle->gameObject().SetActive(false);
  transform().SetLocalPosition(stdLocalPosition);
  gameObject().SetActive(true);
}

void LineSide::BreakOff() {
  if (breakEnd) breakEnd->SetEnabled(false);
  if (breakParticle) breakParticle->gameObject().SetActive(true);
}

// Extents are half sizes, so an extent of 0.3 gives 0.6; without a broken end the width is 0.
float LineSide::BreakOffWidth() const { return breakEnd ? 2 * breakEnd->GetBounds().extents.x : 0; }

void LineSide::Hide() { gameObject().SetActive(false); }

void LineSide::UpdateColors() {
  const WorldManager* wm = WorldManager::Instance();
  if (!wm) return;
  if (gradient) gradient->SetSprite(tw::Sprite::Find(wm->GetCurrentLine()));
  if (end) end->color = wm->GetCurrentDarkColor();
  if (breakEnd) breakEnd->color = wm->GetCurrentBrightColor();
}

}  // namespace tidewell
