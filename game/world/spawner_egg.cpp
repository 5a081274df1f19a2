// The egg spawner's rules and the look it gives its egg.
#include "game/world/spawner_egg.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "game/flow/game.h"
#include "game/player/squid.h"
#include "game/progress/data_manager.h"
#include "game/progress/egg.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"

namespace tidewell {

namespace {

// Adds a test of whether the egg may still be found to the base spawner's tests, then dresses the
// copy that Place returns. Spawn sorts itemId into shortcut or heroine through DataManager and
// asks the matching check, which consults missions, the squid's carried eggs and the profile. A
// missing data, mission or profile manager ends in no egg. Id and sprites are set on every pass,
// as Place may hand back a reused copy.
bool MissionDone(const char* id) {
  const MissionManager* missions = MissionManager::Instance();
  return missions && missions->IsMissionCompleted(id);
}

void SetLook(Egg& egg, const std::string& core, const std::string& shell) {
  // A sprite that is not found leaves the egg with the one it already has.
  if (const tw::Sprite* s = tw::Sprite::Find(core)) egg.SetCoreSprite(s);
  if (const tw::Sprite* s = tw::Sprite::Find(shell)) egg.SetShellSprite(s);
}

}  // namespace

void SpawnerEgg::ReadFields(const tw::Fields& fields) {
  Spawner::ReadFields(fields);
  fields.Read("itemId", itemId);
}

Squid* SpawnerEgg::FindSquid() const {
  tw::GameObject* root = tw::GameObject::Find("/Game");
  const Game* game = root ? root->GetComponent<Game>() : nullptr;
  return game ? game->GetSquid() : nullptr;
}

bool SpawnerEgg::CanSpawnOnShortcut() const {
  const DataManager* data = DataManager::Instance();
  // True here means only that the shortcut rules do not object, also for a heroine id, so a caller
  // must test the kind of id as well.
  if (!data || !data->ShortcutData().IsShortcut(itemId)) return true;
  if (!MissionDone("warp_eggs")) return false;
  // Without a squid nothing can be carried, and the test passes.
  if (const Squid* squid = FindSquid(); squid && squid->HasCollectedShortcutEgg()) return false;
  const GameManager* profile = GameManager::Instance();
  if (!profile) return false;
  return !profile->IsShortcutCollected(itemId) && !profile->OpeningAnyShortcut();
}

bool SpawnerEgg::CanSpawnOnHeroine() const {
  const DataManager* data = DataManager::Instance();
  if (!data || !data->IsHeroine(itemId)) return true;
  if (!MissionDone("heroine_eggs")) return false;
  if (const Squid* squid = FindSquid(); squid && squid->HasCollectedHeroineEgg()) return false;
  const GameManager* profile = GameManager::Instance();
  return profile && !profile->IsHeroineEggCollected(itemId);
}

tw::GameObject* SpawnerEgg::Spawn(int version, int levelRarity, bool newGamePlus, bool /*jellysAreEssence*/) {
  const DataManager* data = DataManager::Instance();
  const bool shortcut = data && data->ShortcutData().IsShortcut(itemId);
  const bool heroine = data && data->IsHeroine(itemId);
  // Each check is paired with its kind because both return true for an id that is neither; such an
  // id gives false || false and never spawns.
  const bool allowed = (shortcut && CanSpawnOnShortcut()) || (heroine && CanSpawnOnHeroine());
  // Decide comes first, so a spawner with individualRarity draws its random number even when the
  // egg is not allowed.
  if (!Decide(version, levelRarity, newGamePlus) || !allowed) {
    gameObject().SetActive(false);
    return nullptr;
  }
  // This override never turns the template into essence, so Template() is still the one read from
  // the fields.
  tw::GameObject* copy = Place(Template());
  if (!copy) return nullptr;
  if (Egg* egg = copy->GetComponent<Egg>()) {
    copy->SetTag("Egg");
    egg->SetItemId(itemId);
    // data cannot be null here: allowed needs shortcut or heroine, and both need data.
    if (const ShortcutInfo* info = data->ShortcutData().GetInfo(itemId))
      SetLook(*egg, info->IngameCore(), info->IngameShell());
    else if (const HeroineData* record = data->GetHeroine(itemId))
      SetLook(*egg, record->EggCore(), record->EggShell());
  }
  return copy;
}

}  // namespace tidewell
