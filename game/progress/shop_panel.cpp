// The shop's balance display and the placement of its panel.
#include "game/progress/shop_panel.h"

#include <charconv>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/progress/game_manager.h"

namespace tidewell {

// Copies the essence balance into a text child when it changes, and parks the shop's panel one
// parent width to the right at the start.
void ShopEssence::OnCreate() {
  if (tw::GameObject* g = gameObject().FindChild("Essence")) text = g->GetComponent<tw::TextGraphic>();
  // No balance of zero or more equals -1, so the first update writes the text even for 0.
  cachedEssence = -1;
}

void ShopEssence::OnUpdate() {
  const GameManager* gm = GameManager::Instance();
  // Without a profile the last number shown stays in place.
  if (!gm || !text || gm->Essence() == cachedEssence) return;
  cachedEssence = gm->Essence();
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, cachedEssence);
  (void)ec;  // 16 characters always hold an int
  text->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

void ShopUi::OnStart() {
  tw::RectTransform* rect = gameObject().GetComponent<tw::RectTransform>();
  const tw::RectTransform* parent = rect ? rect->ParentRect() : nullptr;
  if (rect && parent) rect->anchoredPosition = {parent->Size().x, 0};
}

}  // namespace tidewell
