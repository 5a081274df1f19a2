// The gift's award: the content becomes essence pieces and maybe an egg, which fly to the counters.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game.h"
#include "game/player/player_egg.h"
#include "game/player/player_essence.h"
#include "game/progress/data_manager.h"
#include "game/progress/egg.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/rewards/bonus.h"
#include "game/rewards/bonus_content.h"
#include "game/rewards/essence_tweener.h"

namespace tidewell {

// Turns the opened gift into an award: the slots' contents are cloned, split into single units,
// flown to the counters, then booked and saved. The burst event starts it and sets `awarding` at
// once, so another burst event is ignored while the routine runs. What lives across the routine's
// waits is held in refs and looked up again after each wait, since objects may vanish in between.
// `awarding` falls after the save and before the game is told that the gift is done.
void Bonus::OnSpawnEssence() {
  if (awarding) return;
  awarding = true;
  if (animator) animator->SetEnabled(false);
  if (open) open->SetActive(false);
  if (content) content->gameObject().SetActive(false);
  StartRoutine(AwardEssence());
}

// The heroine's id is copied, not referenced: the award lasts several waits, and another OnShow
// would clear the content's own string.
tw::Routine Bonus::AwardEssence() {
  tw::GameObject* parent = gameObject().Parent();
  const tw::Vec3 origin = transform().Position();
  std::vector<tw::Ref<PlayerEssence>> essences;
  std::vector<tw::Ref<tw::GameObject>> clones;
  tw::Ref<PlayerEgg> egg;
  const DataManager* data = DataManager::Instance();
  const std::string heroineId = content ? content->HeroineId() : std::string();

  const std::vector<std::pair<tw::Vec3, BonusContent::BonusValue>> values =
      content ? content->GetValues() : std::vector<std::pair<tw::Vec3, BonusContent::BonusValue>>{};
  for (const auto& [position, value] : values) {
    if (value != BonusContent::BonusValue::Egg) {
      if (!essenceFab) continue;
      tw::GameObject* clone = essenceFab->Instantiate(position, 0.0f, parent);
      clones.emplace_back(clone);
      if (PlayerEssence* piece = clone->GetComponent<PlayerEssence>()) {
        // The number passes through unchanged, so PlayerEssence::State must keep the order One 0,
        // Three 1, Nine 2; Egg (3) never gets here.
        piece->SetState(static_cast<PlayerEssence::State>(static_cast<int>(value)));
        piece->MoveFromBonus(position - origin);
        essences.emplace_back(piece);
      }
      continue;
    }
    const HeroineData* heroine = data ? data->GetHeroine(heroineId) : nullptr;
    // Skipping here leaves `egg` empty, so no heroine is registered further down.
    if (!heroine || !playerEggFab) continue;
    tw::GameObject* clone = playerEggFab->Instantiate(position, 0.0f, parent);
    clones.emplace_back(clone);
    clone->transform().SetLocalScale({0.8f, 0.8f, 1});
    if (tidewell::Egg* display = clone->GetComponent<tidewell::Egg>()) {
      display->SetCoreSprite(&tw::Sprite::Get(heroine->EggCore()));
      display->SetShellSprite(&tw::Sprite::Get(heroine->EggShell()));
      display->SetItemId(heroineId);
      display->OnCollected();
    }
    if (PlayerEgg* flying = clone->GetComponent<PlayerEgg>()) {
      flying->MoveFromBonus(position - origin);
      egg = flying;
    }
  }

  co_await tw::Seconds{0.5f};
  bool divided = false;
  for (const tw::Ref<PlayerEssence>& piece : essences)
    if (PlayerEssence* p = piece.Get(); p && p->GetState() != PlayerEssence::State::One) {
      p->Divide();
      divided = true;
    }
  if (divided)
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundEffect("essence_divide");
  co_await tw::Seconds{0.12f};

  // These raw pointers are used up before the next wait. The tweener reads each piece's value and
  // position first, which is why single pieces are destroyed after the call.
  std::vector<PlayerEssence*> flying;
  for (const tw::Ref<PlayerEssence>& piece : essences)
    if (PlayerEssence* p = piece.Get()) flying.push_back(p);
  EssenceTweener* tweener = EssenceTweener::Instance();
  const float d = tweener ? tweener->TweenAllEssenceAfterGameOver(flying) : 0.0f;
  for (PlayerEssence* p : flying)
    if (p->GetState() == PlayerEssence::State::One) tw::GameObject::Destroy(&p->gameObject());
  if (PlayerEgg* e = egg.Get()) {
    if (GameManager* gm = GameManager::Instance()) gm->RegisterHeroineCollected(heroineId);
    e->TweenToUi(false);
  }
  // Ten flights from pushed-apart pieces give d = 0.61 + 10 * 0.05 = 1.11 s, yet the tenth leaves
  // at 1.06 s and flies 0.25 s more.
  co_await tw::Seconds{d};
  // The last flights land after d: the save waits for them, so no gift essence is left unsaved.
  co_await tw::Until{[] {
    const EssenceTweener* t = EssenceTweener::Instance();
    return !t || t->FlightsInAir() == 0;
  }};

  // Every clone goes, the divided pieces too (they were only switched off).
  for (const tw::Ref<tw::GameObject>& clone : clones)
    if (tw::GameObject* c = clone.Get()) tw::GameObject::Destroy(c);
  // Registered ahead of FullSave so that the saved profile includes this gift.
  if (GameManager* gm = GameManager::Instance()) gm->RegisterGiftGiven();
  if (SaveGameManager* save = SaveGameManager::Instance()) (void)save->FullSave();
  awarding = false;
  ++awardsFinished;
  if (game) game->OnDoneGettingBonus();
}

}  // namespace tidewell
