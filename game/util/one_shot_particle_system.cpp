// Plays once, then removes its object.
#include "game/util/one_shot_particle_system.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace orvel::utility {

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
  if (!active && AnyPlaying()) active = true;
}

void OneShotParticleSystem::OnUpdate() {
  if (active && !AnyPlaying()) tw::GameObject::Destroy(&gameObject());
}

void OneShotParticleSystem::Play() {
  for (auto& p : ps)
    if (p) p->Play();
  active = true;
}

void OneShotParticleSystem::OnDisable() {
  if (active) tw::GameObject::Destroy(&gameObject());
}

}  // namespace orvel::utility
