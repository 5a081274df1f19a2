// The character's trailing chain: laying it out along the path, merging, cashing it over the
// surface, and counting it at game over.
#include "engine/core/game_object.h"
#include "game/audio/sound_manager.h"
#include "game/player/follow.h"
#include "game/player/player_egg.h"
#include "game/player/player_essence.h"
#include "game/player/squid.h"
#include "game/player/squid_game.h"
#include "game/rewards/essence_tweener.h"

namespace tidewell {

void Squid::LayOutChain() {
  if (!follow) return;
  float sum = 0;
  int run = 0;
  PlayerEssence::State previous = PlayerEssence::State::One;
  // From the newest essence (nearest the character) back to the oldest.
  for (int i = static_cast<int>(essences.size()) - 1; i >= 0; --i) {
    PlayerEssence* e = essences[static_cast<size_t>(i)];
    sum += e->DistanceToPrevious();
    e->UpdatePosition(tw::Vec3{follow->GetPositionFromEnd(sum), 0});
    int newRun = 0;
    if (e->IsCombinable()) newRun = e->GetState() == previous ? run + 1 : 1;
    previous = e->GetState();
    if (newRun == 3) {
      // The two farther from the character slide into the nearest, which takes the next value.
      e->StartCombine();
      essences[static_cast<size_t>(i) + 1]->StartCombine();
      essences[static_cast<size_t>(i) + 2]->StartCombineToThis();
    }
    if (e->HasBeenCombinedIntoOther()) {
      RetireEssence(*e);
      essences.erase(essences.begin() + i);
    }
    run = newRun;
  }
  // Eggs from the oldest (nearest) to the newest; one still flowing to the end pushes nothing.
  for (PlayerEgg* g : eggs) {
    const float d = g->DistanceToPrevious();
    g->UpdatePosition(tw::Vec3{follow->GetPositionFromEnd(sum + d), 0});
    if (d > 0) sum += d;
  }
}

void Squid::CashChainOverSurface() {
  if (!essences.empty()) {
    PlayerEssence* newest = essences.back();
    if (newest->transform().Position().y > lastLineBrokenY) {
      const float d = newest->DistanceToPrevious();
      // A merge that crosses here is counted by the piece it ends in, with its merged value.
      newest->FinishMerge();
      // One flight adds one essence, so a merged piece sends one flight per unit of its value;
      // otherwise a three or a nine cashed here would count less than at game over.
      EssenceTweener* tweener = newest->SlidesIntoOther() ? nullptr : EssenceTweener::Instance();
      if (tweener) {
        const tw::Vec3 at = newest->transform().Position();
        tweener->TweenEssenceToMainUiEssence(at, newest->GetState(), 0);
        for (int unit = 1; unit < newest->GetValue(); ++unit)
          tweener->TweenEssenceToMainUiEssence(at, PlayerEssence::State::One,
                                               0.05f * static_cast<float>(unit));
      }
      essences.pop_back();
      RetireEssence(*newest);
      // The rest of the chain keeps its place.
      if (!essences.empty())
        essences.back()->AddToDistance(d);
      else if (!eggs.empty())
        eggs.front()->AddToDistance(d);
    }
  }
  if (!eggs.empty()) {
    PlayerEgg* oldest = eggs.front();
    if (oldest->transform().Position().y > lastLineBrokenY) {
      const float d = oldest->DistanceToPrevious();
      eggs.erase(eggs.begin());
      oldest->TweenToUi(true);
      if (!eggs.empty()) eggs.front()->AddToDistance(d);
    }
  }
}

float Squid::ChainLength() const {
  float sum = 0;
  for (const PlayerEssence* e : essences) sum += e->DistanceToPrevious();
  for (const PlayerEgg* g : eggs) sum += g->DistanceToPrevious();
  return sum;
}

void Squid::FinishMerges() {
  for (size_t i = essences.size(); i-- > 0;) {
    PlayerEssence* e = essences[i];
    e->FinishMerge();
    if (e->SlidesIntoOther()) {
      RetireEssence(*e);
      essences.erase(essences.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void Squid::RetireEssence(PlayerEssence& piece) {
  piece.Recycle();  // no tween of a parked piece runs on
  if (playerEssenceType)
    essencePool.Park(*playerEssenceType, piece.gameObject());
  else
    tw::GameObject::Destroy(&piece.gameObject());
}

void Squid::DestroyChain() {
  for (PlayerEssence* e : essences) RetireEssence(*e);
  for (PlayerEgg* g : eggs) tw::GameObject::Destroy(&g->gameObject());
  essences.clear();
  eggs.clear();
}

tw::Routine Squid::CountPickups() {
  // Engine frame time: the game clock's slow motion does not stretch the count.
  if (!essences.empty()) {
    co_await tw::Seconds{0.91f};
    bool divided = false;
    for (PlayerEssence* e : essences)
      if (e->GetState() != PlayerEssence::State::One) {
        e->Divide();
        divided = true;
      }
    if (divided)
      if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundEffect("essence_divide");
    co_await tw::Seconds{0.12f};
    float d = 0;
    if (EssenceTweener* tweener = EssenceTweener::Instance())
      d = tweener->TweenAllEssenceAfterGameOver(essences);
    for (PlayerEssence* e : essences)
      if (e->GetState() == PlayerEssence::State::One) e->gameObject().SetActive(false);
    co_await tw::Seconds{d};
  }
  if (!eggs.empty()) {
    for (PlayerEgg* g : eggs) g->TweenToUi(false);
    eggs.clear();
    co_await tw::Seconds{0.5f};
  }
  co_await tw::Seconds{0.8f};
  if (reports) reports->OnGameOverPickupCounted();
}

}  // namespace tidewell
