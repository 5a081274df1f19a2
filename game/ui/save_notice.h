// A short, unobtrusive notice on screen when the progress could not be written (full disk,
// read-only folder). The game goes on; the next save tries again.
//
// Scene contract (content/Prefabs/UI/SaveNotice.json, a child of the canvas): this component on an
// object that stays active; its child "Box" (the notice: backdrop and the text "Progress could
// not be saved") starts inactive and fades in and out through its graphics' alpha.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace tw {
class Graphic;
}

namespace tidewell {

class SaveNotice : public tw::Component {
 public:
  static constexpr float FadeSeconds = 0.25f;  ///< in and out
  static constexpr float ShowSeconds = 3.0f;   ///< fully shown, real seconds

  /// Whether the notice is on screen.
  bool Shown() const;
  /// Shows the notice (again from the start when it is up).
  void Show();

  /// Fields: "showSeconds" (real seconds the notice stays).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnDestroy() override { fade.Kill(); }
  /// Watches the save service's failure count: one comparison a frame.
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  void SetAlpha(float a);

  tw::GameObject* box = nullptr;
  std::vector<tw::Graphic*> graphics;
  std::vector<float> fullAlpha;
  tw::Tween fade;
  float showSeconds = ShowSeconds;
  float alpha = 0;
  int seenFailures = 0;
};

}  // namespace tidewell
