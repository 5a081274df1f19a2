// Dressing the gift's slots.
#include "game/rewards/bonus_content.h"

#include <algorithm>
#include <string_view>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/progress/data_manager.h"
#include "game/progress/egg.h"
#include "game/progress/game_manager.h"

namespace tidewell {

// Sorts the child objects into standard and rare slots once, dresses them at each show, and later
// reads the award back from what the slots display. The pictures themselves hold the result:
// OnShow picks sprites and switches one off for an egg, and GetValues decodes the same signs, so
// the two must change together. The heroine's id is kept apart, in `heroineId`, until the next
// OnShow.
void BonusContent::ReadFields(const tw::Fields& f) {
  f.Read("essence1", essence1);
  f.Read("essence3", essence3);
  f.Read("essence9", essence9);
}

void BonusContent::OnCreate() { FindSlots(); }

// The gift hides itself when created, which may be before this component's own creation: the
// slots are found on first need.
void BonusContent::FindSlots() {
  if (slotsFound) return;
  slotsFound = true;
  for (size_t i = 0; i < gameObject().ChildCount(); ++i) {
    tw::GameObject& slot = *gameObject().Child(i);
    Slot s{slot.GetComponent<tw::SpriteRenderer>(), nullptr};
    if (std::string_view(slot.Name()).starts_with("SpriteEgg")) {
      if (slot.ChildCount() > 0) s.egg = slot.Child(0)->GetComponent<tidewell::Egg>();
      rareContent.push_back(s);
    } else {
      stdContent.push_back(s);
    }
  }
  nonGiveableHeroines.clear();
  if (std::optional<std::string> extra = GameManager::ExtraHeroineId()) nonGiveableHeroines.push_back(*extra);
}

// The first call fixes the list for the component's life. OnShow's `candidates` point into these
// strings, so the list must not be changed afterwards.
const std::vector<std::string>& BonusContent::GiveableHeroines() {
  FindSlots();
  if (!giveableHeroines) {
    giveableHeroines.emplace();
    if (const DataManager* data = DataManager::Instance())
      for (const auto& [id, heroine] : data->HeroineDatas())
        if (std::find(nonGiveableHeroines.begin(), nonGiveableHeroines.end(), id) ==
            nonGiveableHeroines.end())
          giveableHeroines->push_back(id);
    // Room is made once for the largest case: every giveable heroine unowned, and the longest id
    // chosen.
    candidates.reserve(giveableHeroines->size());
    for (const std::string& id : *giveableHeroines) heroineId.reserve(id.size());
  }
  return *giveableHeroines;
}

void BonusContent::OnShow(bool video) {
  FindSlots();
  heroineId.clear();
  const DataManager* data = DataManager::Instance();
  const GameManager* profile = GameManager::Instance();
  if (data && profile) {
    candidates.clear();
    for (const std::string& id : GiveableHeroines())
      if (profile->Heroines().find(id) == profile->Heroines().end()) candidates.push_back(&id);
    // Without a video the chance is not even drawn. A player who owns every giveable heroine gets
    // essence in all rare slots.
    if (video && tw::Random::Value() < EggChance && !candidates.empty())
      heroineId = *candidates[static_cast<size_t>(tw::Random::Range(0, static_cast<int>(candidates.size())))];
  }
  // -1 matches no index, so each rare slot then gets an essence picture.
  const int eggSlot = heroineId.empty() ? -1 : tw::Random::Range(0, static_cast<int>(rareContent.size()));
  for (int i = 0; i < static_cast<int>(rareContent.size()); ++i) {
    Slot& slot = rareContent[static_cast<size_t>(i)];
    if (i == eggSlot) {
      // The switched-off picture is the mark that GetValues reads as Egg.
      if (slot.picture) slot.picture->SetEnabled(false);
      if (slot.egg) {
        slot.egg->gameObject().SetActive(true);
        if (const HeroineData* heroine = data ? data->GetHeroine(heroineId) : nullptr) {
          slot.egg->SetCoreSprite(&tw::Sprite::Get(heroine->EggCore()));
          slot.egg->SetShellSprite(&tw::Sprite::Get(heroine->EggShell()));
        }
      }
      continue;
    }
    if (slot.picture) {
      // An earlier show may have switched this picture off for an egg; left off, it would be read
      // as an egg again.
      slot.picture->SetEnabled(true);
      // A draw of 0.5 gives essence9 and one of 0.2 gives essence3, so nines are about twice as
      // likely.
      slot.picture->SetSprite(&tw::Sprite::Get(tw::Random::Value() > 0.333f ? essence9 : essence3));
    }
    if (slot.egg) slot.egg->gameObject().SetActive(false);
  }
  for (Slot& slot : stdContent)
    if (slot.picture)
      slot.picture->SetSprite(&tw::Sprite::Get(tw::Random::Value() > 0.5f ? essence1 : essence3));
}

std::vector<std::pair<tw::Vec3, BonusContent::BonusValue>> BonusContent::GetValues() {
  FindSlots();
  // Kinds are told apart by sprite address, which relies on Get returning the same object for the
  // same name as in OnShow.
  const tw::Sprite* three = &tw::Sprite::Get(essence3);
  const tw::Sprite* nine = &tw::Sprite::Get(essence9);
  std::vector<std::pair<tw::Vec3, BonusValue>> values;
  for (const std::vector<Slot>* slots : {&stdContent, &rareContent})
    for (const Slot& slot : *slots) {
      if (!slot.picture) continue;
      BonusValue value = BonusValue::One;
      if (!slot.picture->Enabled())
        value = BonusValue::Egg;
      else if (slot.picture->GetSprite() == three)
        value = BonusValue::Three;
      else if (slot.picture->GetSprite() == nine)
        value = BonusValue::Nine;
      values.emplace_back(slot.picture->transform().Position(), value);
    }
  return values;
}

}  // namespace tidewell
