// The slide between the game and the shop: panels by the canvas width, the view by the width the
// camera shows at the pre-game zoom, all together over 0.5 s with in-out-quad easing.
#include "engine/core/game_object.h"
#include "engine/platform/analytics.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game.h"
#include "game/progress/mission_manager.h"
#include "game/progress/shop.h"
#include "game/ui/hand_animation.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_missions.h"
#include "game/world/camera_controller.h"

namespace tidewell {

namespace {

// Moves between game and shop by starting several tweens of equal length and easing, so that
// panels, world objects, hand and camera stay in step. Both directions set sliding first, which
// makes further requests bounce off until the camera's tween lands. inShop is set as the way out
// begins but cleared only when the way back has ended, so the menus stay closed throughout.
constexpr tw::EaseType SlideEase = tw::EaseType::InOutQuad;

tw::Tween AnchoredX(tw::RectTransform* rect, float to) {
  return tw::Tween::To([rect] { return rect->anchoredPosition.x; },
                       [rect](float x) { rect->anchoredPosition.x = x; }, to, UiController::SlideSeconds)
      .SetEase(SlideEase)
      .SetLink(&rect->gameObject());
}

// Reads the position afresh at each step, so changes to y and z made meanwhile survive. With
// relative set, the target is added to the starting x: from 2 with a target of 5 it ends at 7.
tw::Tween LocalX(tw::Transform* t, float to, bool relative = false) {
  return tw::Tween::To([t] { return t->LocalPosition().x; },
                       [t](float x) {
                         tw::Vec3 p = t->LocalPosition();
                         t->SetLocalPosition({x, p.y, p.z});
                       },
                       to, UiController::SlideSeconds)
      .SetEase(SlideEase)
      .SetRelative(relative)
      .SetLink(&t->gameObject());
}

tw::Tween HandOffset(HandAnimation* hand, float to) {
  return tw::Tween::To([hand] { return hand->OffsetX(); }, [hand](float x) { hand->SetOffsetX(x); }, to,
                       UiController::SlideSeconds)
      .SetEase(SlideEase)
      .SetLink(&hand->gameObject());
}

}  // namespace

void UiController::GoToShopFromGame() {
  if (game && game->state() == Game::State::GameOver) return;
  if (!CanOpenMenus()) return;
  sliding = true;
  inShop = true;
  if (game) game->OnGoToShop();
  // Following must stop before the camera's tween starts, or both would write its x.
  if (camera) camera->StopFollowOnX();

  const float w = mainPanel && mainPanel->ParentRect() ? mainPanel->ParentRect()->Size().x : 0.0f;
  float v = 0, o = 0;
  if (camera) {
    const tw::Camera* cam = camera->camera();
    const float aspect = cam ? cam->Aspect() : 0.5625f;
    // The orthographic size is half the view's height, so this is the full width: aspect 0.5625
    // and size 5 give 5.625.
    v = 2 * aspect * camera->TutorialOrthgraphicSize();
    o = camera->OffsetX();
  }
  if (shopPanel) {
    shopPanel->gameObject().SetActive(true);
    AnchoredX(shopPanel, 0);
  }
  if (mainPanel) AnchoredX(mainPanel, -w);
  // The game's objects leave by the distance the shop comes in: with a standard position of 10 the
  // shop goes to 0 and these to -10.
  if (tw::GameObject* m = main.Get(); m && shop) LocalX(&m->transform(), -shop->StdPositionX());
  if (shop) LocalX(&shop->transform(), 0);
  if (tutorialHand) HandOffset(tutorialHand, o - v);
  if (shop) shop->UpdateAndShow();
  // The camera's tween decides when the slide is over; without a camera the flag falls at once.
  if (camera)
    LocalX(&camera->transform(), v, true).OnComplete([this] { sliding = false; });
  else
    sliding = false;
  tw::CurrentAnalytics().StoreOpened(tw::StoreType::SoftCurrency);
}

void UiController::GoToGameFromShop() {
  if (sliding || !inShop) return;
  sliding = true;
  const float w = mainPanel && mainPanel->ParentRect() ? mainPanel->ParentRect()->Size().x : 0.0f;
  // The panel is switched off only on landing, so it stays visible while it slides out.
  if (shopPanel) AnchoredX(shopPanel, w).OnComplete([this] { shopPanel->gameObject().SetActive(false); });
  if (shop) LocalX(&shop->transform(), shop->StdPositionX()).OnComplete([this] { shop->Hide(); });
  if (tw::GameObject* m = main.Get()) LocalX(&m->transform(), 0);
  if (mainPanel) AnchoredX(mainPanel, 0);
  const float o = camera ? camera->OffsetX() : 0.0f;
  if (tutorialHand) HandOffset(tutorialHand, o);
  // Flags fall first, so the game and the mission panel called below already find the slide
  // finished.
  auto back = [this] {
    sliding = false;
    inShop = false;
    if (camera) camera->StartFollowOnX();
    if (game) game->OnGetBackFromShop();
    // A mission done by hatching an egg in the shop is counted at once.
    const MissionManager* mm = MissionManager::Instance();
    if (mm && mm->GetCurrentMissionParameter() == Mission::Parameter::EggHatched && missions) {
      // Input goes off before the update, which may finish within the call and report back to the
      // game; afterwards would be too late.
      if (game) game->DisallowInput();
      missions->UpdateMission(true);
    }
  };
  if (camera)
    LocalX(&camera->transform(), o).OnComplete(back);
  else
    back();
}

}  // namespace tidewell
