// The gift of the pre-game: decided after a game over (a video, the store's review page or the
// maker's social page), tapped, then it bursts and its content flies to the counters.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/input/touch_handler.h"
#include "engine/tween/tween.h"
#include "game/ui/pre_game_offer.h"

namespace tw {
class Animator;
class Collider;
class Prefab;
class SpriteRenderer;
class GameObject;
}  // namespace tw

namespace tidewell {

class BonusContent;
class CameraController;
class Game;

/// Scene contract: on its own object a collider (the tap target) and an Animator with the states
/// "ui_bonus_idle" and "ui_bonus_explode" (whose clip fires "OnSpawnEssence" at the burst);
/// children "Content" (BonusContent) and "Open" with a child "Sprite" (the kind's label).
/// Fields: "game" (the Game object), "inGameParent" (the object the gift moves under when a run
/// starts), "camera" (the CameraController), "essenceFab", "playerEggFab" (templates),
/// "videoSprite", "rateSprite", "facebookSprite" (sprite names).
///
/// Timing: the ad handlers are subscribed on the first frame and stay for the component's life.
/// Input is off from the tap until the award ends, or 0.3 s after a video closed without reward.
class Bonus final : public tw::Component, public tw::TouchHandler, public PreGameOffer {
 public:
  enum class ShowDecision { NoShow = 0, Facebook = 1, Rate = 2, Video = 3 };

  static constexpr float SocialPageChance = 0.1f;     ///< of a social-page gift when no video is offered
  static constexpr float RateChance = 0.1f;           ///< of a review gift, drawn after the social page's
  static constexpr float InputBackAfterClose = 0.3f;  ///< seconds

  /// What decides: owned heroines, the video pacing and the profile's offers. `draw` gives a
  /// uniform value in [0, 1] each time it is called (two draws at most, social page first).
  struct DecisionInputs {
    int heroinesOwned = 0;
    bool canShowRewardVideo = false;
    bool canLikeOnFacebook = false;
    bool canRate = false;
  };
  static ShowDecision Decide(const DecisionInputs& in, const std::function<float()>& draw);
  /// The decision for the profile and the ad pacing now, with the shared random generator.
  ShowDecision GetShowDecision() const;

  /// Decides and, unless NoShow, shows the gift in the pre-game layout; returns whether shown.
  bool ShowIfActive() override;
  void Hide() override;
  /// A run starts: a shown gift becomes untouchable and stays behind in the field.
  void HideOnPlay() override;
  /// The tap on the gift.
  void OnClick();
  /// The burst (the explode clip's event): starts the award.
  void OnSpawnEssence();

  ShowDecision CurrentShowDecision() const { return currentShowDecision; }
  /// Between the reward and the end of the award.
  bool Awarding() const { return awarding; }
  int AwardsFinished() const { return awardsFinished; }
  BonusContent* Content() const { return content; }

  void OnTap(const tw::Gesture&) override { OnClick(); }

  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  void GiveReward();
  void OnRewarded();
  void OnClosed();
  tw::Routine InputBackSoon();
  tw::Routine AwardEssence();
  void SetTouchable(bool on);

  tw::Collider* touchCollider = nullptr;
  tw::Vec3 stdLocalPosition;
  tw::Ref<tw::GameObject> stdParent;
  tw::Ref<tw::GameObject> inGameParent;
  tw::Animator* animator = nullptr;
  BonusContent* content = nullptr;
  tw::GameObject* open = nullptr;
  tw::SpriteRenderer* bonusType = nullptr;
  Game* game = nullptr;
  CameraController* camera = nullptr;
  ShowDecision currentShowDecision = ShowDecision::NoShow;
  bool justRewarded = false;
  bool justClosed = false;
  bool videoShown = false;  // this gift's tap showed the video now reporting
  bool rewardGiven = false;
  bool awarding = false;
  int awardsFinished = 0;
  std::string videoSprite = "ui_bonus_video", rateSprite = "ui_bonus_rate",
              facebookSprite = "ui_bonus_social";
  const tw::Prefab* essenceFab = nullptr;
  const tw::Prefab* playerEggFab = nullptr;
  tw::Tween popIn;
  tw::Subscription rewardedSubscription = 0, closedSubscription = 0;
};

}  // namespace tidewell
