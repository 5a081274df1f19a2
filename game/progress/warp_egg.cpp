// The warp egg: shown for the shortcut in opening, paid into while held, opened at its price.
#include "game/progress/warp_egg.h"

#include <string>

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/clock/timeline.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/progress/data_manager.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/rewards/essence_tweener.h"

namespace tidewell {

namespace {

// Lets the player pay essence into the shortcut in opening by holding a finger on an egg.
// ShowIfActive takes the id, paid amount and price from the profile and the catalogue; a touch
// then begins payIn, which OnUpdate steps in real time to trigger SendOne. An essence counts as in
// flight until Receive turns it into a paid one and redraws the text and growth. The arrival that
// completes the price plays the opening and registers the shortcut as opened.
double RealNow() { return tw::Runtime::Current().Time().unscaledTime; }

}  // namespace

void WarpEgg::ReadFields(const tw::Fields& fields) { fields.Read("inGameParent", inGameParent); }

void WarpEgg::OnCreate() {
  tw::GameObject& self = gameObject();
  if (tw::GameObject* animation = self.FindChild("Animation")) {
    moveAnimator = animation->GetComponent<tw::Animator>();
    moveAnimatorClock = animation->GetComponent<tw::Timeline>();
    tw::AnimationEvents::On(*animation)
        .Add(
            "open_complete", [this](std::string_view) { Hide(); }, this);
  }
  growAnimator = self.FindChildComponent<tw::Animator>("Animation/Content");
  text = self.FindChildComponent<tw::TextGraphic>("Animation/Price");
  complete = self.FindChildComponent<tw::SpriteRenderer>("Animation/Complete");
  number = self.FindChildComponent<tw::SpriteRenderer>("Animation/Content/CoreNumber");
  touchCollider = self.GetComponent<tw::Collider>();
  stdLocalPosition = transform().LocalPosition();
  stdParent = self.Parent();
  if (!inGameParent) inGameParent = tw::GameObject::Find("/Game");
  if (const DataManager* data = DataManager::Instance()) shortcutValues = &data->ShortcutData();
}

bool WarpEgg::ShowIfActive() {
  const GameManager* profile = GameManager::Instance();
  std::optional<std::string> opening = profile ? profile->ShortcutInOpening() : std::nullopt;
  // An egg that is still active is refused, also one that HideOnPlay left in the field, so its
  // counts are not reset under it.
  if (!opening || gameObject().ActiveSelf()) return false;
  id = *opening;
  transform().SetLocalScale({0.2f, 0.2f, 1});
  tw::TweenLocalScale(gameObject(), {1, 1, 1}, 0.2f).SetLink(&gameObject());
  gameObject().SetActive(true);
  gameObject().SetParent(stdParent.Get(), false);
  // Set after the parent is put back, because the stored position is relative to that parent.
  transform().SetLocalPosition(stdLocalPosition);
  if (touchCollider) touchCollider->SetEnabled(true);
  SetWorld();
  sentButNotRecieved = 0;
  return true;
}

void WarpEgg::SetWorld() {
  const GameManager* profile = GameManager::Instance();
  paid = profile ? profile->PaidForShortcut(id) : 0;
  const ShortcutInfo* info = shortcutValues ? shortcutValues->GetInfo(id) : nullptr;
  price = info ? info->Price() : 0;
  SetText(paid, price);
  if (info) {
    if (complete) complete->SetSprite(tw::Sprite::Find(info->WarpComplete()));
    if (number) number->SetSprite(tw::Sprite::Find(info->WarpNumber()));
  }
}

void WarpEgg::SetText(std::int32_t shownPaid, std::int32_t ofPrice) {
  if (text) text->SetText(std::to_string(shownPaid) + "/" + std::to_string(ofPrice) + "<sprite=0>");
  if (growAnimator) {
    // With 30 of 120 paid the fraction is 0.25; a price of 0 counts as fully grown and avoids the
    // division.
    const float fraction = ofPrice > 0 ? static_cast<float>(shownPaid) / static_cast<float>(ofPrice) : 1.0f;
    growAnimator->Play(GrowState, 0, fraction * 0.9999f);
    // Speed 0 holds the pose, so the clip serves as a progress display that moves only when the
    // text is set again.
    growAnimator->SetSpeed(0);
  }
}

void WarpEgg::Hide() {
  EndHold();
  gameObject().SetActive(false);
}

// Ends the hold before the egg changes parent, because OnUpdate stops paying as soon as the egg is
// away from its standard place.
void WarpEgg::HideOnPlay() {
  if (!gameObject().ActiveSelf()) return;
  EndHold();
  if (touchCollider) touchCollider->SetEnabled(false);
  if (tw::GameObject* field = inGameParent.Get()) gameObject().SetParent(field, true);
}

void WarpEgg::OnEnable() { pressed = false; }

void WarpEgg::OnDisable() { EndHold(); }

void WarpEgg::EndHold() {
  const bool wasHeld = pressed || payIn.paidSinceLastSave > 0;
  pressed = false;
  // Hidden mid-press: what left the balance is booked with the shortcut now, not lost.
  if (wasHeld && payIn.paidSinceLastSave > 0) ReportPaidToGameManager();
}

// The parent alone tells an egg on offer from one left in the field; OnUpdate pays into the first
// and only watches the second scroll away.
bool WarpEgg::AtStandardPlace() const { return gameObject().Parent() == stdParent.Get(); }

void WarpEgg::OnUpdate() {
  if (!AtStandardPlace()) {
    const tw::GameObject* home = stdParent.Get();
    const float homeY = home ? home->transform().Position().y : 0;
    // With its home at y 20, the egg is hidden once it is below 20 - 12 = 8.
    if (gameObject().ActiveSelf() && transform().Position().y < homeY - LeftBehindDistance) Hide();
    return;
  }
  if (!pressed) return;
  const GameManager* profile = GameManager::Instance();
  // Essence in flight counts towards the price: at 97 paid and 3 flying of 100, no more is sent,
  // though the text still shows 97.
  payIn.Step(
      RealNow(), [&] { return profile && paid + sentButNotRecieved < price && profile->Essence() >= 1; },
      [this] { SendOne(); });
}

void WarpEgg::SendOne() {
  // Counted before the payment is tried and taken back if it is refused.
  sentButNotRecieved += 1;
  tw::Ref<WarpEgg> self(this);
  if (!PayOneEssence(transform().Position(), PayFrom::MainCounter, &GameManager::RegisterPaymentForShortcut,
                     id, [self] {
                       // The flight can outlast the egg, so the landing goes through a reference
                       // that is tested first.
                       if (WarpEgg* egg = self.Get()) egg->Receive();
                     }))
    sentButNotRecieved -= 1;  // nothing left the balance
}

void WarpEgg::Receive() {
  sentButNotRecieved -= 1;
  paid += 1;
  if (moveAnimatorClock && price > 0)
    moveAnimatorClock->SetLocalTimeScale(1 + 2.5f * static_cast<float>(paid) / static_cast<float>(price));
  SetText(paid, price);
  GameManager* profile = GameManager::Instance();
  // The check against OpenedValue keeps a shortcut already registered as opened from opening
  // again.
  if (paid >= price && profile && profile->PaidForShortcut(id) < GameManager::OpenedValue) {
    pressed = false;
    if (moveAnimatorClock) moveAnimatorClock->SetLocalTimeScale(1);
    if (moveAnimator) moveAnimator->Play(OpenState, 0, 0);
    ReportPaidToGameManager();
    profile->RegisterShortcutOpened(id);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundEffect("warpegg_open");
  }
}

void WarpEgg::ReportPaidToGameManager() {
  (void)payIn.TakeUnsaved();
  if (SaveGameManager* save = SaveGameManager::Instance()) (void)save->FullSave();
}

void WarpEgg::OnTouchStart(const tw::Gesture&) {
  pressed = true;
  payIn.Begin();
}

void WarpEgg::OnTouchUp(const tw::Gesture&) {
  pressed = false;
  // Saves on every release, even when nothing was sent.
  ReportPaidToGameManager();
}

}  // namespace tidewell
