// The shortcut hat: shows the open portals at the first line and hides once scrolled away.
#include "game/progress/shortcut_hat.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/progress/data_manager.h"
#include "game/progress/game_manager.h"
#include "game/progress/shortcut.h"

namespace tidewell {

void ShortcutHat::OnCreate() {
  static constexpr const char* names[4] = {"Shortcut_W2", "Shortcut_W3", "Shortcut_W4", "Shortcut_W5"};
  for (size_t i = 0; i < portals.size(); ++i) {
    portals[i] = nullptr;
    tw::GameObject* g = gameObject().FindChild(names[i]);
    if (!g) continue;
    // Switching a portal on lets it read its destination; it stays hidden until shown.
    g->SetActive(true);
    portals[i] = g->GetComponent<Shortcut>();
    if (portals[i]) portals[i]->Hide();
  }
}

bool ShortcutHat::IsOpen(const Shortcut& portal) {
  const GameManager* profile = GameManager::Instance();
  const DataManager* data = DataManager::Instance();
  if (!profile || !data) return false;
  const ShortcutInfo* info = data->ShortcutData().GetInfo(portal.Id());
  return info && profile->PaidForShortcut(portal.Id()) >= info->Price();
}

bool ShortcutHat::HasShortcuts() const {
  for (const Shortcut* p : portals)
    if (p && IsOpen(*p)) return true;
  return false;
}

void ShortcutHat::Show(float lineY) {
  gameObject().SetActive(true);
  transform().SetPosition(tw::Vec2{0, lineY});
  for (Shortcut* p : portals) {
    if (!p) continue;
    if (IsOpen(*p))
      p->SetActive();
    else
      p->Hide();
  }
}

void ShortcutHat::Hide() { gameObject().SetActive(false); }

void ShortcutHat::OnUpdate() {
  tw::Camera* cam = tw::Camera::Main();
  if (cam && cam->ViewRect().yMin > transform().Position().y) Hide();
}

}  // namespace tidewell
