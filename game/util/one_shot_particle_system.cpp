// Plays once, then removes its object.
#include "game/util/one_shot_particle_system.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace orvel::utility {

// Watches the particle systems gathered at creation and retires the object once none of them
// plays. OnStart, OnUpdate or Play arms it through the active flag, and Finish disarms it, so each
// run ends once.
void OneShotParticleSystem::ReadFields(const tw::Fields& fields) { fields.Read("keep", keep); }

void OneShotParticleSystem::OnCreate() {
  ps.clear();
  for (tw::ParticleSystem* p : gameObject().GetComponentsInChildren<tw::ParticleSystem>()) ps.emplace_back(p);
  active = false;
}

bool OneShotParticleSystem::AnyPlaying() const {
  for (const auto& p : ps)
    if (p && p->IsPlaying()) return true;
  return false;
}

void OneShotParticleSystem::OnStart() {
  // With nothing playing yet it stays unarmed; otherwise the first update would finish an effect
  // that never began.
  if (!active && AnyPlaying()) active = true;
}

void OneShotParticleSystem::OnUpdate() {
  // A kept effect switched on again plays again: armed as at its first frame.
  if (!active && keep && AnyPlaying()) active = true;
  if (active && !AnyPlaying()) {
    Finish();
    // Comes after Finish has cleared active, so the OnDisable this triggers does not finish a
    // second time.
    if (keep) gameObject().SetActive(false);
  }
}

void OneShotParticleSystem::Finish() {
  active = false;
  if (!keep) tw::GameObject::Destroy(&gameObject());
}

void OneShotParticleSystem::Play() {
  for (auto& p : ps)
    if (p) p->Play();
  active = true;
}

void OneShotParticleSystem::OnDisable() {
  // Switching off in mid-play ends the run; with keep this only clears the flag, and the object
  // stays for its next use.
  if (active) Finish();
}

}  // namespace orvel::utility
