// The shop button and its badge of new heroines.
#include "game/ui/main_shop_btn.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/progress/game_manager.h"
#include "game/ui/ui_bind.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_text_buffer.h"

namespace tidewell {

// Compares the number of owned heroines with a baseline every frame and shows the difference on a
// badge. OnStart takes the baseline, OnUpdate raises the badge when the count grows past it, and
// OnClick hides the badge and takes a new baseline.
int MainShopBtn::OwnedHeroines() {
  const GameManager* gm = GameManager::Instance();
  return gm ? static_cast<int>(gm->Heroines().size()) : 0;
}

void MainShopBtn::OnCreate() {
  if (tw::GameObject* ui = tw::GameObject::Find("/UI")) uiController = ui->GetComponent<UiController>();
  if (tw::GameObject* n = gameObject().FindChild("Number")) newText = n->GetComponent<tw::TextGraphic>();
  newBack = gameObject().FindChild("NumberBack");
  BindClick(*this, "", [this] { OnClick(); });
}

void MainShopBtn::OnStart() {
  // The profile has to be loaded before counting, or heroines already owned would later appear as
  // new.
  if (GameManager* gm = GameManager::Instance()) gm->LoadOnce();
  heroinesOnLastShopVisit = cachedCount = OwnedHeroines();
  HideBadge();
}

void MainShopBtn::HideBadge() {
  if (newBack) newBack->SetActive(false);
  if (newText) newText->SetEnabled(false);
}

bool MainShopBtn::BadgeShown() const { return newBack && newBack->ActiveSelf(); }

void MainShopBtn::OnUpdate() {
  const int n = OwnedHeroines();
  // Skips the text work when nothing was gained or the count is already on the badge. From a
  // baseline of 4, owning 6 writes 2 once; the next write comes at 7, with 3.
  if (n <= heroinesOnLastShopVisit || n == cachedCount) return;
  cachedCount = n;
  if (newText) {
    TextBuffer s;
    s.Add(n - heroinesOnLastShopVisit);
    newText->SetText(s.View());
    newText->SetEnabled(true);
  }
  if (newBack) newBack->SetActive(true);
}

void MainShopBtn::OnClick() {
  if (uiController) uiController->GoToShopFromGame();
  HideBadge();
  heroinesOnLastShopVisit = OwnedHeroines();
}

}  // namespace tidewell
