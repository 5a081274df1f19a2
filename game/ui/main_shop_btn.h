// The main screen's shop button, with a badge counting the heroines gained since the shop was last
// opened.
//
// Scene contract ("Main/Buttons/Zuzuvazozu" of the canvas, where eggs fly to at the end of a run):
// a Button on the object; children "Number" (a Text) and "NumberBack" (the badge's image object).
#pragma once

#include "engine/core/component.h"

namespace tw {
class TextGraphic;
}

namespace tidewell {

class UiController;

class MainShopBtn : public tw::Component {
 public:
  /// Slides to the shop; the badge is cleared and the count taken even when the shop is refused
  /// (at game over).
  void OnClick();
  bool BadgeShown() const;
  int HeroinesOnLastShopVisit() const { return heroinesOnLastShopVisit; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  static int OwnedHeroines();
  void HideBadge();

  UiController* uiController = nullptr;
  tw::TextGraphic* newText = nullptr;
  tw::GameObject* newBack = nullptr;
  int heroinesOnLastShopVisit = 0;
  int cachedCount = 0;
};

}  // namespace tidewell
