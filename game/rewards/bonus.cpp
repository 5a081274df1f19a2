// The gift's decision, showing, tap and the video's outcome.
#include "game/rewards/bonus.h"

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/game.h"
#include "game/progress/game_manager.h"
#include "game/rewards/bonus_content.h"
#include "game/services/ad_manager.h"
#include "game/services/orvel_native.h"
#include "game/services/service_settings.h"
#include "game/world/camera_controller.h"

namespace tidewell {

// Picks which kind of gift to offer, shows it, and pays the reward once the tap has led to its
// result. ShowIfActive asks GetShowDecision, which gathers the inputs for Decide, then clears the
// flags of the last showing and pops the gift in. OnClick pays at once for a rating or a page
// visit, while a video has to be both rewarded and closed, in either order. These paths meet in
// GiveReward, which pays once per showing. Decide gets its random draw as a function, so it draws
// only for a kind that is available.
Bonus::ShowDecision Bonus::Decide(const DecisionInputs& in, const std::function<float()>& draw) {
  if (in.heroinesOwned < 2) return ShowDecision::NoShow;
  if (in.canShowRewardVideo) return ShowDecision::Video;
  if (in.canLikeOnFacebook && draw() < SocialPageChance) return ShowDecision::Facebook;
  // This is a fresh draw, so a profile that missed the social page can still be offered the
  // rating.
  if (in.canRate && draw() < RateChance) return ShowDecision::Rate;
  return ShowDecision::NoShow;
}

Bonus::ShowDecision Bonus::GetShowDecision() const {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return ShowDecision::NoShow;
  DecisionInputs in;
  in.heroinesOwned = static_cast<int>(gm->Heroines().size());
  // The video pacing is asked only for a profile that may see a gift at all.
  if (in.heroinesOwned >= 2) {
    const AdManager* ads = AdManager::Instance();
    in.canShowRewardVideo = ads && ads->CanShowRewardVideo();
  }
  in.canLikeOnFacebook = gm->CanLikeOnFacebook();
  in.canRate = gm->CanRate();
  return Decide(in, [] { return tw::Random::Value(); });
}

void Bonus::ReadFields(const tw::Fields& f) {
  f.Read("game", game);
  f.Read("inGameParent", inGameParent);
  f.Read("camera", camera);
  f.Read("essenceFab", essenceFab);
  f.Read("playerEggFab", playerEggFab);
  f.Read("videoSprite", videoSprite);
  f.Read("rateSprite", rateSprite);
  f.Read("facebookSprite", facebookSprite);
}

void Bonus::OnCreate() {
  touchCollider = gameObject().GetComponent<tw::Collider>();
  // Place and parent are remembered because HideOnPlay moves the gift into the field and
  // ShowIfActive has to bring it back.
  stdLocalPosition = transform().LocalPosition();
  stdParent = gameObject().Parent();
  animator = gameObject().GetComponent<tw::Animator>();
  if (tw::GameObject* c = gameObject().FindChild("Content")) content = c->GetComponent<BonusContent>();
  // Its lists are made now, not when a game over first shows the gift.
  if (content) (void)content->GiveableHeroines();
  open = gameObject().FindChild("Open");
  if (tw::GameObject* label = gameObject().FindChild("Open/Sprite"))
    bonusType = label->GetComponent<tw::SpriteRenderer>();
  currentShowDecision = ShowDecision::NoShow;
  tw::AnimationEvents::On(gameObject())
      .Add(
          "OnSpawnEssence", [this](std::string_view) { OnSpawnEssence(); }, this);
  // Hidden until a game over offers it; the template stays active so that this runs first.
  gameObject().SetActive(false);
}

void Bonus::OnStart() {
  if (AdManager* ads = AdManager::Instance()) {
    // The handlers capture this object, so the subscriptions are kept for OnDestroy to remove.
    rewardedSubscription = ads->OnRewardVideoRewarded.Add([this] { OnRewarded(); });
    closedSubscription = ads->OnRewardVideoClosed.Add([this] { OnClosed(); });
  }
}

void Bonus::OnDestroy() {
  popIn.Kill();
  if (AdManager* ads = AdManager::Instance()) {
    ads->OnRewardVideoRewarded.Remove(rewardedSubscription);
    ads->OnRewardVideoClosed.Remove(closedSubscription);
  }
}

void Bonus::OnUpdate() {
  const tw::Camera* cam = camera ? camera->camera() : nullptr;
  if (!cam) return;
  const float viewBottom = cam->transform().Position().y - cam->OrthographicSize();
  // With the camera at y 30 and a half height of 10, the view's bottom is 20; a gift at y 16 is
  // switched off, since 20 is above 16 + 3.
  if (viewBottom > transform().Position().y + 3) gameObject().SetActive(false);
}

void Bonus::SetTouchable(bool on) {
  if (touchCollider) touchCollider->SetEnabled(on);
}

bool Bonus::ShowIfActive() {
  currentShowDecision = GetShowDecision();
  if (currentShowDecision == ShowDecision::NoShow) return false;
  // Cleared for each showing, so an outcome of an earlier video can't pay for this gift and the
  // new one can pay again.
  justRewarded = false;
  justClosed = false;
  videoShown = false;
  rewardGiven = false;
  if (open) open->SetActive(true);
  if (content) {
    content->gameObject().SetActive(true);
    content->OnShow(currentShowDecision == ShowDecision::Video);
  }
  if (bonusType) {
    const std::string& label = currentShowDecision == ShowDecision::Facebook ? facebookSprite
                               : currentShowDecision == ShowDecision::Rate   ? rateSprite
                                                                             : videoSprite;
    bonusType->SetSprite(&tw::Sprite::Get(label));
  }
  if (animator) animator->SetEnabled(true);
  transform().SetLocalScale({0.2f, 0.2f, 1});
  // A pop-in still running from an earlier showing would write the same scale as the new one.
  popIn.Kill();
  popIn = tw::Tween::To([this] { return transform().LocalScale(); },
                        [this](tw::Vec3 s) { transform().SetLocalScale(s); }, tw::Vec3{1, 1, 1}, 0.2f)
              .SetLink(&gameObject());
  gameObject().SetActive(true);
  gameObject().SetParent(stdParent.Get(), false);
  transform().SetLocalPosition(stdLocalPosition);
  SetTouchable(true);
  if (animator) animator->Play("ui_bonus_idle", 0, 0.0f);
  // Only a video offer is reported to the ad manager; the other kinds don't count as one.
  if (currentShowDecision == ShowDecision::Video)
    if (AdManager* ads = AdManager::Instance()) ads->OfferedVideo();
  return true;
}

void Bonus::Hide() { gameObject().SetActive(false); }

// An active gift can no longer be tapped but stays visible in the field until OnUpdate finds it
// far enough below the view.
void Bonus::HideOnPlay() {
  if (!gameObject().ActiveSelf()) return;
  SetTouchable(false);
  gameObject().SetParent(inGameParent.Get(), true);
}

void Bonus::OnClick() {
  const ServiceSettings& ids = ServiceSettings::Current();
  switch (currentShowDecision) {
    case ShowDecision::Video: {
      AdManager* ads = AdManager::Instance();
      // The video may have stopped being ready since the offer. The tap then does nothing, and it
      // returns before input is disallowed, so the game isn't left locked.
      if (!ads || !ads->IsRewardVideoReady()) return;
      if (game) game->DisallowInput();
      // Set before the call, so that an event raised while the video is being started is already
      // accepted by OnRewarded and OnClosed.
      videoShown = true;
      ads->ShowRewardVideo();
      return;
    }
    case ShowDecision::Rate:
      if (game) game->DisallowInput();
      // The page's outcome is not the gift's concern: a call that fails still pays.
      (void)orvel::native::OrvelNative::Review(ids.androidPackageName, ids.iosAppId);
      // Marked on the tap, so the review gift cannot be had again and again.
      if (GameManager* gm = GameManager::Instance()) gm->RegisterRateGamePressed();
      GiveReward();
      return;
    case ShowDecision::Facebook:
      if (game) game->DisallowInput();
      (void)orvel::native::OrvelNative::ShowFacebookPage(ids.facebookPageName, ids.facebookPageId);
      if (GameManager* gm = GameManager::Instance()) gm->RegisterFacebookPressed();
      GiveReward();
      return;
    case ShowDecision::NoShow: return;
  }
}

void Bonus::GiveReward() {
  // A second tap or a repeated video event ends here.
  if (rewardGiven) return;
  rewardGiven = true;
  SetTouchable(false);
  // The explode clip normally triggers the essence through its event. Without an animator, or when
  // the clip can't be played, no event would come, so the essence is spawned directly.
  if (!animator || !animator->Play("ui_bonus_explode", 0, 0.0f)) OnSpawnEssence();
}

void Bonus::OnRewarded() {
  // Videos shown for something else raise the same event; only one started by this gift's tap
  // counts.
  if (!videoShown) return;
  justRewarded = true;
  // If the video is still open the reward waits, and OnClosed gives it.
  if (justClosed) GiveReward();
}

void Bonus::OnClosed() {
  if (!videoShown) return;
  justClosed = true;
  if (justRewarded) {
    GiveReward();
    return;
  }
  // Closed with no reward so far: input comes back after a short wait, because OnClick had
  // disallowed it. A reward reported later is still paid through OnRewarded.
  StartRoutine(InputBackSoon());
}

tw::Routine Bonus::InputBackSoon() {
  co_await tw::Seconds{InputBackAfterClose};
  if (game) game->OnDoneGettingBonus();
}

}  // namespace tidewell
