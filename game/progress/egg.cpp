// The field egg: what the character collects, and the switch to its trailing behaviour.
#include "game/progress/egg.h"

#include <vector>

#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/player_egg.h"
#include "game/progress/data_manager.h"

namespace tidewell {

// Gives a field egg its id, finds its two pictures and keeps its trailing behaviour off until the
// egg is collected. OnCreate must run before the sprite setters or OnCollected can reach the
// pictures, since it fills the cached renderer pointers. Missing children or components are
// skipped by null checks.
void Egg::ReadFields(const tw::Fields& fields) { fields.Read("itemId", itemId); }

namespace {
// Null when the child or its renderer is absent, so callers must check.
tw::SpriteRenderer* RendererOf(tw::GameObject& egg, const char* child) {
  tw::GameObject* obj = egg.FindChild(child);
  return obj ? obj->GetComponent<tw::SpriteRenderer>() : nullptr;
}
}  // namespace

void Egg::OnCreate() {
  core = RendererOf(gameObject(), "Core");
  shell = RendererOf(gameObject(), "Shell");
  playerEgg = gameObject().GetComponent<tidewell::PlayerEgg>();
  if (playerEgg) playerEgg->SetEnabled(false);
}

void Egg::OnCollected() {
  // Looked up again, so a trailing behaviour added after OnCreate is found too.
  playerEgg = gameObject().GetComponent<tidewell::PlayerEgg>();
  if (playerEgg) playerEgg->SetEnabled(true);
  // Only the egg's own areas: a trailing egg touches nothing.
  for (const auto& c : gameObject().Components())
    if (auto* collider = dynamic_cast<tw::Collider*>(c.get())) collider->SetEnabled(false);
  for (tw::SpriteRenderer* r : {core, shell})
    if (r) r->SetSortingLayerName("GameFront");
  HideParticles();
}

bool Egg::IsShortcut() const {
  if (const DataManager* data = DataManager::Instance()) return data->ShortcutData().IsShortcut(itemId);
  // Without a data manager a default-built ShortcutData answers instead.
  return ShortcutData().IsShortcut(itemId);
}

void Egg::SetCoreSprite(const tw::Sprite* sprite) {
  if (core) core->SetSprite(sprite);
}

void Egg::SetShellSprite(const tw::Sprite* sprite) {
  if (shell) shell->SetSprite(sprite);
}

void Egg::HideParticles() {
  if (tw::GameObject* particles = gameObject().FindChild("Particles")) particles->SetActive(false);
}

}  // namespace tidewell
