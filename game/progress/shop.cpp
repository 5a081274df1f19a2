// The shop's grid, its part in the slide between the game and the shop, and the back key.
#include "game/progress/shop.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/input/gesture_system.h"
#include "engine/render/camera.h"
#include "game/player/heroine_data.h"
#include "game/progress/data_manager.h"
#include "game/progress/shop_slot.h"
#include "game/ui/ui_controller.h"
#include "game/world/camera_controller.h"

namespace tidewell {

// Builds the grid of egg slots once, at the end of the first frame, and then switches the whole
// shop on and off. The build finds the interface and the camera, places the shop one view width to
// the right, deals the heroines out in shop order and hides the result. UpdateAndShow wakes the
// slots for a visit; GoBackToGame blocks their touches and hands the return to the UiController.
// The `closing` flag links the two: it is set on leaving and cleared on the next showing.
void Shop::ReadFields(const tw::Fields& f) {
  f.Read("slotsPerRow", slotsPerRow);
  f.Read("startY", startY);
  f.Read("distance", distance);
  f.Read("slotTemplate", slotTemplate);
  f.Read("ui", uiController);
}

void Shop::OnCreate() {
  selector = gameObject().FindChild("Selector");
  slots.clear();
  slots.reserve(SlotCount);
  StartRoutine(BuildAfterFirstFrame());
}

tw::Routine Shop::BuildAfterFirstFrame() {
  co_await tw::EndOfFrame{};
  if (!uiController)
    if (tw::GameObject* ui = tw::GameObject::Find("/UI")) uiController = ui->GetComponent<UiController>();
  for (tw::GameObject* p = gameObject().Parent(); p && !camera; p = p->Parent())
    camera = p->GetComponent<CameraController>();
  if (camera) {
    const tw::Camera* cam = camera->camera();
    const float aspect = cam ? cam->Aspect() : CameraController::DesignAspect;
    // The orthographic size is half the view's height, so doubling it and multiplying by the
    // aspect gives the full width: 0.5 * 5 * 2 = 5 units for an aspect of 0.5 and a size of 5.
    stdPositionX = aspect * camera->TutorialOrthgraphicSize() * 2;
  }
  const tw::Vec3 here = transform().LocalPosition();
  transform().SetLocalPosition({stdPositionX, here.y, here.z});

  std::vector<const HeroineData*> heroines;
  if (const DataManager* data = DataManager::Instance())
    for (const auto& [id, h] : data->HeroineDatas()) heroines.push_back(&h);
  std::sort(heroines.begin(), heroines.end(),
            [](const HeroineData* a, const HeroineData* b) { return a->ShopOrder() < b->ShopOrder(); });
  const int perRow = std::max(1, slotsPerRow);
  // Centres each full row on x = 0: four columns 1.05 apart start at 1.05 * -3 * 0.5 = -1.575 and
  // end at +1.575.
  const float startX = distance.x * static_cast<float>(1 - perRow) * 0.5f;
  if (slotTemplate && !heroines.empty()) {
    for (int i = 0; i < SlotCount; ++i) {
      const int row = i / perRow, column = i % perRow;
      tw::GameObject* g = slotTemplate->Instantiate(&gameObject());
      g->transform().SetLocalPosition({startX + static_cast<float>(column) * distance.x,
                                       startY - static_cast<float>(row) * distance.y, 0});
      g->transform().SetLocalScale({0.7f, 0.7f, 0.7f});
      if (ShopSlot* slot = g->GetComponent<ShopSlot>()) {
        // Must happen before the slot's OnStart, which prepares nothing without a heroine.
        slot->SetHeroine(heroines[static_cast<size_t>(i) % heroines.size()]);
        slots.push_back(slot);
      }
    }
  }
  Hide();
}

void Shop::UpdateAndShow() {
  closing = false;
  shown = true;
  gameObject().SetActive(true);
  for (ShopSlot* slot : slots) {
    slot->AllowTouch();
    slot->UpdateSlot();
  }
}

void Shop::Hide() {
  shown = false;
  gameObject().SetActive(false);
}

void Shop::GoBackToGame() {
  closing = true;
  for (ShopSlot* slot : slots) slot->DisAllowTouch();
  if (uiController) uiController->GoToGameFromShop();
}

void Shop::SetSelector(tw::Vec3 localPosition) {
  if (selector) selector->transform().SetLocalPosition({localPosition.x, localPosition.y, 0});
}

void Shop::OnUpdate() {
  const tw::GestureSystem* gestures = tw::GestureSystem::TryCurrent();
  // `closing` stays set until the next UpdateAndShow, so a second back key during the slide
  // doesn't ask for the return again.
  if (!closing && gestures && gestures->BackDown()) GoBackToGame();
}

}  // namespace tidewell
