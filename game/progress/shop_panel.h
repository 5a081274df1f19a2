// The parts of the shop's interface panel: its essence balance and its place off screen.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace tw {
class TextGraphic;
}

namespace tidewell {

/// Shows `GameManager.Essence` in its text child "Essence", written only when the balance changes.
class ShopEssence : public tw::Component {
 public:
  void OnCreate() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::TextGraphic* text = nullptr;
  std::int32_t cachedEssence = -1;
};

/// The shop's panel: waits one panel width to the right of its parent until the slide brings it in.
class ShopUi : public tw::Component {
 public:
  void OnStart() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

}  // namespace tidewell
