// The row of shortcut portals shown at the first line of a run.
#pragma once

#include <array>

#include "engine/core/component.h"

namespace tidewell {

class Shortcut;

/// Holds the portals "Shortcut_W2" .. "Shortcut_W5" (children). Shown at the start of a run
/// without new game plus; hides itself once it has scrolled below the view.
class ShortcutHat : public tw::Component {
 public:
  /// Switches on at world (0, `lineY`) and shows the open portals.
  void Show(float lineY);
  /// Switches the whole hat off.
  void Hide();
  /// Same as Hide (for the portals' animations).
  void HideAll() { Hide(); }
  /// At least one portal is open.
  bool HasShortcuts() const;

  void OnCreate() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  std::array<Shortcut*, 4> portals{};
};

}  // namespace tidewell
