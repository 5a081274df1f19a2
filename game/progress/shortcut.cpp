// A shortcut portal: takes its destination from its object name and carries the character in.
#include "game/progress/shortcut.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/tween/tween_shortcuts.h"
#include "game/world/world_manager.h"

namespace tidewell {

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
  destinationLevel = worlds ? worlds->GetFirstLevelNrInWorld(destinationWorld) : (destinationWorld - 1) * 20;
  animated = gameObject().FindChild("Animation");
}

void Shortcut::TransportHeroine(tw::Transform& heroine, float speed) {
  tw::GameObject* carrier = animated ? animated : &gameObject();
  heroine.gameObject().SetParent(carrier, true);
  const float distance = heroine.LocalPosition().Length();
  const float duration = speed > 0 ? distance / speed : 0;
  tw::TweenLocalPosition(heroine.gameObject(), {0, 0, heroine.LocalPosition().z}, duration)
      .SetEase(tw::EaseType::Linear);
  tw::TweenLocalAngle(heroine.gameObject(), 0, duration).SetEase(tw::EaseType::Linear);
}

void Shortcut::Hide() { gameObject().SetActive(false); }

void Shortcut::SetActive() { gameObject().SetActive(true); }

}  // namespace tidewell
