// The heroine figure: gathering its trail effects, hiding and wiping them, and its animation clock.
#include "game/player/heroine.h"

#include <string_view>

#include "engine/clock/timeline.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace tidewell {

// Gathers the figure's trail effects and animation clock once at creation; the other methods then
// act on those stored references. Both lists are emptied first, so running it again does not list
// an effect twice. Effects that join the figure later are not picked up.
void Heroine::OnCreate() {
  trails.clear();
  particleTrails.clear();
  const tw::GameObject& self = gameObject();
  std::vector<tw::TrailRenderer*> foundTrails;
  std::vector<tw::ParticleSystem*> foundParticles;
  for (size_t i = 0; i < self.ChildCount(); ++i) {
    const tw::GameObject* child = self.Child(i);
    // Comparing through string_view matches the characters, not the pointers.
    if (child->Name() == std::string_view(ShellChildName)) continue;
    // The same vectors go through each child, so the lookup has to append to them.
    child->GetComponentsInChildren<tw::TrailRenderer>(foundTrails);
    child->GetComponentsInChildren<tw::ParticleSystem>(foundParticles);
  }
  for (auto* t : foundTrails) trails.emplace_back(t);
  for (auto* p : foundParticles) particleTrails.emplace_back(p);

  animationClock = gameObject().GetComponent<tw::Timeline>();
  // An existing time line is kept under whatever clock it already has.
  if (!animationClock) animationClock = gameObject().AddComponent<tw::Timeline>("Game");
}

void Heroine::HideTrail() {
  for (auto& t : trails)
    if (t) t->gameObject().SetActive(false);
  for (auto& p : particleTrails)
    if (p) p->gameObject().SetActive(false);
}

void Heroine::ShowTrail() {
  for (auto& t : trails)
    if (t) t->gameObject().SetActive(true);
  for (auto& p : particleTrails)
    if (p) p->gameObject().SetActive(true);
}

void Heroine::ClearTrail() {
  for (auto& t : trails)
    if (t) t->Clear();
  for (auto& p : particleTrails)
    if (p) p->Clear();
}

void Heroine::SetAnimationTimeScale(float animationScale) {
  // Before OnCreate the clock is null and the call does nothing.
  if (animationClock) animationClock->SetLocalTimeScale(animationScale);
}

}  // namespace tidewell
