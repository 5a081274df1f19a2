// The shop's part in the slide between the game and the shop.
#include "game/progress/shop.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "game/ui/ui_controller.h"

namespace tidewell {

void Shop::ReadFields(const tw::Fields& f) {
  f.Read("stdPositionX", stdPositionX);
  f.Read("ui", ui);
}

void Shop::OnCreate() {
  tw::Vec3 p = transform().LocalPosition();
  transform().SetLocalPosition({stdPositionX, p.y, p.z});
}

void Shop::UpdateAndShow() { shown = true; }

void Shop::Hide() { shown = false; }

void Shop::GoBackToGame() {
  if (ui) ui->GoToGameFromShop();
}

}  // namespace tidewell
