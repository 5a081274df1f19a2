// The shortcut hat: shows the open portals at the first line and hides once scrolled away.
#include "game/progress/shortcut_hat.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/progress/shortcut.h"

namespace tidewell {

void ShortcutHat::OnCreate() {
  static constexpr const char* names[4] = {"Shortcut_W2", "Shortcut_W3", "Shortcut_W4", "Shortcut_W5"};
  for (size_t i = 0; i < portals.size(); ++i) {
    portals[i] = nullptr;
    tw::GameObject* g = gameObject().FindChild(names[i]);
    if (!g) continue;
    // Switching a portal on lets it prepare itself; it hides itself until shown.
    g->SetActive(true);
    portals[i] = g->GetComponent<Shortcut>();
  }
}

bool ShortcutHat::HasShortcuts() const {
  for (const Shortcut* p : portals)
    if (p && p->IsOpen()) return true;
  return false;
}

void ShortcutHat::Show(float lineY) {
  gameObject().SetActive(true);
  transform().SetPosition(tw::Vec2{0, lineY});
  for (Shortcut* p : portals)
    if (p) p->ShowIfOpen();
}

void ShortcutHat::Hide() { gameObject().SetActive(false); }

void ShortcutHat::OnUpdate() {
  tw::Camera* cam = tw::Camera::Main();
  if (cam && cam->ViewRect().yMin > transform().Position().y) Hide();
}

}  // namespace tidewell
