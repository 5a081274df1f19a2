// The essence counter: profile changes of one unit, and the number written without heap work.
#include "game/ui/ingame_pickups.h"

#include <charconv>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/progress/game_manager.h"

namespace tidewell {

// Books essence into the profile one unit at a time and shows the balance as a number. The three
// count changes all end in UpdateCounter, which takes off `heldBack` and rewrites the text only
// when the result differs from `shown`.
void IngamePickups::OnCreate() {
  text = gameObject().GetComponent<tw::TextGraphic>();
  animator = gameObject().GetComponent<tw::Animator>();
  if (GameManager::Instance()) UpdateCounter();
}

void IngamePickups::AddToCount() {
  if (GameManager* gm = GameManager::Instance()) gm->AddToEssence(1);
  UpdateCounter();
  if (animator) animator->Play("ui_essence_counter_tick", 0, 0.0f);
}

void IngamePickups::WithDrawFromCount() {
  if (GameManager* gm = GameManager::Instance()) gm->AddToEssence(-1);
  UpdateCounter();
}

void IngamePickups::RevealOne() {
  // The balance itself does not change here: with 50 owned and 3 held back, the text goes from 47
  // to 48.
  if (heldBack > 0) heldBack -= 1;
  UpdateCounter();
  if (animator) animator->Play("ui_essence_counter_tick", 0, 0.0f);
}

void IngamePickups::UpdateCounter() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Never below 0, even when more is held back than the balance holds.
  const int essence = gm->Essence() - heldBack > 0 ? gm->Essence() - heldBack : 0;
  // `shown` starts at -1, so a first balance of 0 is still written.
  if (essence == shown || !text) return;
  shown = essence;
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, essence);
  (void)ec;  // 16 characters always hold an int
  text->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

}  // namespace tidewell
