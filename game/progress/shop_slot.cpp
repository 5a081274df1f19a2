// A shop slot: what it shows from the profile, paying into its egg while pressed, opening, wearing.
#include "game/progress/shop_slot.h"

#include <string>

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/clock/timeline.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/player/heroine.h"
#include "game/player/heroine_data.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/progress/shop.h"
#include "game/rewards/essence_tweener.h"

namespace tidewell {

namespace {

// Shows one heroine as a question mark, an egg with its price or the finished figure, and lets the
// player pay for, open and wear her. While a finger is held, OnUpdate sends essences through PayIn
// and PayOneEssence; each is booked with the profile as it leaves and reaches Receive when it
// lands. The profile thus holds the booked amount while the egg grows with the landed one, and
// `sentButNotRecieved` bridges the two. The landing that completes the price registers the
// opening; the unlock event starts the hatch, and the egg's animation events bring out the figure
// and refresh the slot.
void SetSprite(tw::SpriteRenderer* r, const std::string& name) {
  if (r && !name.empty()) r->SetSprite(tw::Sprite::Find(name));
}

double RealNow() { return tw::Runtime::Current().Time().unscaledTime; }

}  // namespace

void ShopSlot::OnCreate() {
  tw::GameObject& self = gameObject();
  questionmark = self.FindChildComponent<tw::SpriteRenderer>("Questionmark");
  priceText = self.FindChildComponent<tw::TextGraphic>("Egg/Price");
  eggShell = self.FindChildComponent<tw::SpriteRenderer>("Egg/Content/Shell");
  eggCore = self.FindChildComponent<tw::SpriteRenderer>("Egg/Content/Core");
  playerHat = self.FindChild("Player");
  egg = self.FindChild("Egg");
  eggAnimatorClock = self.FindChildComponent<tw::Timeline>("Egg");
  eggAnimator = self.FindChildComponent<tw::Animator>("Egg");
  eggGrowAnimator = self.FindChildComponent<tw::Animator>("Egg/Content");
  if (tw::GameObject* parent = self.Parent()) shop = parent->GetComponent<Shop>();
  animator = self.GetComponent<tw::Animator>();
  touchCollider = self.GetComponent<tw::Collider>();
  if (egg) {
    tw::AnimationEvents& events = tw::AnimationEvents::On(*egg);
    events.Add(
        "spawn_heroine", [this](std::string_view) { SpawnHeroine(); }, this);
    events.Add(
        "open_complete", [this](std::string_view) { UpdateSlot(); }, this);
  }
}

void ShopSlot::OnStart() {
  // Prepare dereferences the heroine. Without one `started` stays false, which keeps UpdateSlot
  // and OnEnable idle.
  if (heroine) Prepare();
}

void ShopSlot::Prepare() {
  started = true;
  SetSprite(questionmark, heroine->EggQuestionMark());
  SetSprite(eggShell, heroine->EggShell());
  SetSprite(eggCore, heroine->EggCore());
  if (playerHat && heroine->IngameTemplate()) {
    player = heroine->IngameTemplate()->Instantiate(playerHat);
    player->transform().SetPosition(transform().Position());
    player->transform().SetAngle(0);
    if (tidewell::Heroine* figure = player->GetComponent<tidewell::Heroine>()) {
      figure->HideTrail();
      figure->SetAnimationTimeScale(0.6f);
    }
  }
  paid = Arrived();
  if (EggShown()) RestartEggCycle();
  if (GameManager* profile = GameManager::Instance())
    unlockedSubscription =
        profile->On_HeroineUnlocked.Add([this](const std::string& id) { OnHeroineUnlocked(id); });
  UpdateSlot();
}

void ShopSlot::OnEnable() {
  if (started && EggShown()) RestartEggCycle();
}

void ShopSlot::OnDisable() {
  // A press cut off by the shop going away still reports what left the balance.
  pressed = false;
  if (started && payIn.paidSinceLastSave > 0) ReportPaidToGameManager();
}

void ShopSlot::OnDestroy() {
  if (GameManager* profile = GameManager::Instance())
    profile->On_HeroineUnlocked.Remove(unlockedSubscription);
}

// The random starting phase keeps the eggs in the grid from moving in step.
void ShopSlot::RestartEggCycle() {
  if (eggAnimator) eggAnimator->Play(eggAnimator->CurrentState(0).name, 0, tw::Random::Range(0.0f, 1.0f));
}

bool ShopSlot::Collected() const {
  const GameManager* profile = GameManager::Instance();
  return heroine && profile && profile->IsHeroineEggCollected(heroine->Id());
}

std::int32_t ShopSlot::Price() const { return heroine ? heroine->Price() : 0; }

std::int32_t ShopSlot::Committed() const {
  const GameManager* profile = GameManager::Instance();
  return heroine && profile ? profile->PaidForHeroine(heroine->Id()) : 0;
}

// The profile keeps one amount per heroine, so the flights of every slot showing her are
// subtracted: with 10 booked, 2 in the air from this slot and 1 from its twin, 7 have arrived.
std::int32_t ShopSlot::Arrived() const {
  std::int32_t flying = sentButNotRecieved;
  if (shop)
    for (const ShopSlot* other : shop->Slots())
      if (other != this && other->heroine == heroine) flying += other->sentButNotRecieved;
  return Committed() - flying;
}

// The first matching slot in grid order claims the selector, so two copies of the worn heroine
// don't both move it.
bool ShopSlot::FirstCopy() const {
  if (!shop) return true;
  for (const ShopSlot* slot : shop->Slots())
    if (slot->heroine == heroine) return slot == this;
  return true;
}

bool ShopSlot::EggShown() const { return egg && egg->ActiveSelf(); }

// Judges by the booked amount. Collected but unpaid shows the egg and price, neither collected nor
// paid the question mark, collected and paid the figure; paid but not collected shows none of
// them.
void ShopSlot::UpdateSlot() {
  if (!started) return;
  const GameManager* profile = GameManager::Instance();
  const bool collected = Collected();
  const std::int32_t registered = profile ? profile->PaidForHeroine(heroine->Id()) : 0;
  const bool unpaid = registered < Price();
  if (priceText) priceText->gameObject().SetActive(collected && unpaid);
  if (collected && unpaid) SetPriceText(registered);
  if (egg) egg->SetActive(collected && unpaid);
  if (questionmark) questionmark->gameObject().SetActive(unpaid && !collected);
  if (player) player->SetActive(collected && !unpaid);
  if (shop && profile && profile->CurrentHeroine() == heroine->Id() && FirstCopy())
    shop->SetSelector(transform().LocalPosition());
}

void ShopSlot::SetPriceText(std::int32_t shownPaid) {
  const std::int32_t price = Price();
  if (priceText) priceText->SetText(std::to_string(shownPaid) + "/" + std::to_string(price) + "<sprite=0>");
  if (eggGrowAnimator) {
    const float fraction = price > 0 ? static_cast<float>(shownPaid) / static_cast<float>(price) : 1.0f;
    // With its speed at 0 the grow clip serves as a gauge: 25 of 100 paid holds it near a quarter.
    // The factor stops a full payment just short of the clip's end.
    eggGrowAnimator->Play(GrowState, 0, fraction * 0.9999f);
    eggGrowAnimator->SetSpeed(0);
  }
}

void ShopSlot::OnTouchStart(const tw::Gesture&) {
  const GameManager* profile = GameManager::Instance();
  if (!heroine || !profile) return;
  if (Collected() && profile->PaidForHeroine(heroine->Id()) >= Price()) return;  // open already
  pressed = true;
  paid = Arrived();  // another copy of this heroine may have paid since
  if (Collected() && profile->Essence() > 0 && animator) animator->Play(PressedState, 0, 0);
}

void ShopSlot::OnUpdate() {
  // Collected() is false without a profile, so `profile` is not null past this line.
  if (!pressed || !Collected()) return;
  const GameManager* profile = GameManager::Instance();
  // Committed() includes essences still in the air, also those of a twin slot, so sending stops at
  // the price: with 48 landed and 2 flying towards a price of 50, no more leave.
  payIn.Step(
      RealNow(), [&] { return Committed() < Price() && profile->Essence() >= 1; }, [this] { SendOne(); });
}

void ShopSlot::SendOne() {
  // Counted before the call because without a tweener the landing runs inside it, and Receive
  // takes one off again.
  sentButNotRecieved += 1;
  // The slot may be gone when the flight ends, so the callback holds a reference it can test
  // rather than a bare `this`.
  tw::Ref<ShopSlot> self(this);
  if (!PayOneEssence(transform().Position(), PayFrom::ShopCounter, &GameManager::RegisterPaymentForHeroine,
                     heroine->Id(), [self] {
                       if (ShopSlot* s = self.Get()) s->Receive();
                     }))
    sentButNotRecieved -= 1;  // nothing left the balance
}

void ShopSlot::Receive() {
  // Comes before ShowArrived, which subtracts whatever is still counted as flying.
  sentButNotRecieved -= 1;
  ShowArrived();
  // The other copy of this heroine is on screen too: it shows the same egg.
  if (shop)
    for (ShopSlot* other : shop->Slots())
      if (other != this && other->heroine == heroine && other->EggShown()) other->ShowArrived();
  const std::int32_t price = Price();
  GameManager* profile = GameManager::Instance();
  // Tests the landed amount, so the egg opens when its last essence arrives, not when it is sent.
  // A value that has reached OpenedValue counts as opened already and is not registered twice.
  if (paid >= price && profile && profile->PaidForHeroine(heroine->Id()) < GameManager::OpenedValue) {
    ReportPaidToGameManager();
    // Set before registering, so that an unlock event raised within that call finds it.
    opening = true;
    profile->RegisterHeroineOpened(heroine->Id());
  }
}

void ShopSlot::ShowArrived() {
  paid = Arrived();
  const std::int32_t price = Price();
  // The egg's clock speeds up with the payment: 1 with nothing paid, 2.25 at half the price, 3.5
  // at the full price.
  if (eggAnimatorClock && price > 0)
    eggAnimatorClock->SetLocalTimeScale(1 + 2.5f * static_cast<float>(paid) / static_cast<float>(price));
  SetPriceText(paid);
}

// The essences were booked as they left, so the count is dropped, not added anywhere. Clearing it
// also returns PayIn to its slow pace for the next hold.
void ShopSlot::ReportPaidToGameManager() {
  (void)payIn.TakeUnsaved();
  if (SaveGameManager* save = SaveGameManager::Instance()) (void)save->FullSave();
}

void ShopSlot::OnTouchUp(const tw::Gesture&) {
  if (!heroine) return;
  pressed = false;
  // An egg already hatching is left alone here; SpawnHeroine returns the slot to this state during
  // the hatch.
  if (EggShown() && eggAnimator && !eggAnimator->CurrentState(0).IsName(OpenState) && animator)
    animator->Play(SlotState, 0, 0);
  ReportPaidToGameManager();
}

void ShopSlot::OnHeroineUnlocked(const std::string& id) {
  if (!heroine || id != heroine->Id()) return;
  // Without a visible egg there is no hatch to play, so the slot goes straight to its new state.
  if (!EggShown()) {
    UpdateSlot();
    return;
  }
  if (eggAnimatorClock) eggAnimatorClock->SetLocalTimeScale(1);
  if (eggAnimator) eggAnimator->Play(OpenState, 0, 0);
  if (priceText) priceText->gameObject().SetActive(false);
  // A heroine may fill two slots; the one whose last essence opened her reports the hatch.
  if (opening)
    if (MissionManager* missions = MissionManager::Instance())
      missions->Report(Mission::Parameter::EggHatched, 1);
  opening = false;
}

void ShopSlot::SpawnHeroine() {
  if (animator) animator->Play(SlotState, 0, 0);
  if (player) player->SetActive(true);
}

void ShopSlot::OnTap(const tw::Gesture&) {
  GameManager* profile = GameManager::Instance();
  // The reverse of the test in OnTouchStart: only a collected heroine whose price is covered can
  // be worn.
  if (!heroine || !profile || !Collected() || profile->PaidForHeroine(heroine->Id()) < Price()) return;
  profile->RegisterHeroineUsed(heroine->Id());
  if (shop) {
    shop->SetSelector(transform().LocalPosition());
    shop->GoBackToGame();
  }
}

void ShopSlot::AllowTouch() {
  if (touchCollider) touchCollider->SetEnabled(true);
}

void ShopSlot::DisAllowTouch() {
  if (touchCollider) touchCollider->SetEnabled(false);
  // The press ends here instead of waiting for a touch-up, and a save is made only if something
  // was sent.
  if (pressed) {
    pressed = false;
    if (payIn.paidSinceLastSave > 0) ReportPaidToGameManager();
  }
}

}  // namespace tidewell
