// A shortcut portal: takes its destination from its object name and carries the character in.
#include "game/progress/shortcut.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_shortcuts.h"
#include "game/progress/data_manager.h"
#include "game/progress/game_manager.h"
#include "game/progress/shortcut_hat.h"
#include "game/world/world_manager.h"

namespace tidewell {

// Derives a portal's destination from the digit that ends its object name, shows it according to
// what the profile has paid, and carries the character off on its animation. OnCreate settles the
// id under which IsOpen looks up both the price and the paid amount, so it has to run before
// ShowIfOpen gives a right answer. TransportHeroine moves the character under the carrier object,
// and a clip takes over when the pull ends.
void Shortcut::OnCreate() {
  const std::string& name = gameObject().Name();
  // "Shortcut_W2" .. "Shortcut_W5".
  if (name.size() >= 2 && name[name.size() - 2] == 'W') {
    const int world = name.back() - '0';
    if (world >= 2 && world <= 5) destinationWorld = world;
  }
  id = "world" + std::to_string(destinationWorld);
  // Worlds hold 20 levels each when the numbering service is absent (tests).
  const WorldManager* worlds = WorldManager::Instance();
  // Without the service, world 3 gives (3 - 1) * 20 = 40, so levels count from 0.
  destinationLevel = worlds ? worlds->GetFirstLevelNrInWorld(destinationWorld) : (destinationWorld - 1) * 20;
  animated = gameObject().FindChild("Animation");
  animator = gameObject().GetComponent<tw::Animator>();
  if (tw::GameObject* parent = gameObject().Parent()) hat = parent->GetComponent<ShortcutHat>();
  Hide();
}

bool Shortcut::IsOpen() const {
  const GameManager* profile = GameManager::Instance();
  const DataManager* data = DataManager::Instance();
  if (!profile || !data) return false;
  const ShortcutInfo* info = data->ShortcutData().GetInfo(id);
  return info && profile->PaidForShortcut(id) >= info->Price();
}

void Shortcut::ShowIfOpen() {
  if (!IsOpen()) {
    Hide();
    return;
  }
  SetActive();
  if (animated) animated->transform().SetLocalPosition({0, 0, 0});
  // The start offset is 0 for world 2 and 0.75 for world 5, so neighbouring portals don't idle in
  // step.
  if (animator) animator->Play(IdleState, 0, (destinationWorld - 2) * 0.25f);
}

void Shortcut::TransportHeroine(tw::Transform& heroine, float speed) {
  tw::GameObject* carrier = animated ? animated : &gameObject();
  heroine.gameObject().SetParent(carrier, true);
  // Measured after the change of parent, so it is the distance to the carrier's origin; z is left
  // out here and kept by the tween's target.
  const float distance = heroine.LocalPosition().xy().Length();
  const float duration = speed > 0 ? distance / speed : 0;
  tw::Sequence::Create()
      .Append(tw::TweenLocalPosition(heroine.gameObject(), {0, 0, heroine.LocalPosition().z}, duration)
                  .SetEase(tw::EaseType::Linear))
      .Join(tw::TweenLocalAngle(heroine.gameObject(), 0, duration).SetEase(tw::EaseType::Linear))
      .OnComplete([this] {
        if (animator) animator->Play(destinationWorld > 3 ? CarryHighState : CarryLowState, 0, 0);
      })
      .SetLink(&gameObject());
}

void Shortcut::Hide() { gameObject().SetActive(false); }

void Shortcut::SetActive() { gameObject().SetActive(true); }

void Shortcut::HideAll() {
  if (hat) hat->Hide();
}

}  // namespace tidewell
