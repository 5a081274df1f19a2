// The score card of the game-over screen: the run's points, its level and the new-best badge.
//
// Scene contract (children of "Main/ScoreEnd"): "Points" (a Text), "Level" (a RichText whose
// font draws "$" and "=" as pictures) and "NewBest" (the badge, shown or hidden, with an optional
// Animator playing "ui_new_best" when shown).
#pragma once

#include <array>
#include <climits>

#include "engine/core/component.h"

namespace tw {
class Animator;
class RichText;
class TextGraphic;
struct GradientPreset;
}  // namespace tw

namespace tidewell {

/// Compares each run with its own cached best: the run controller registers the score in the
/// profile before the card hears of it, so the profile's best would never show the badge. The
/// screen flow fills the cache when it is created (the card itself starts hidden, so its own first
/// frame comes too late); the card's first frame fills it too when that has not happened.
class MainEndScore : public tw::Component {
 public:
  /// Shows `points`, the level text of `levelScore` in loop `newgameplus`, and the badge when the
  /// points beat the cached best (which then takes them).
  void SetScore(int points, int levelScore, int newgameplus);
  /// Takes the profile's best points as the cached best (once).
  void CacheHighScore();
  int CachedHighScore() const { return cachedHighScore; }
  bool NewBestShown() const;

  /// Fields: "world1Gradient" ... "world4Gradient" (preset names of content/UI/gradients.json).
  void ReadFields(const tw::Fields& fields) override;
  void OnStart() override { CacheHighScore(); }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void FindParts();

  tw::TextGraphic* points = nullptr;
  tw::RichText* level = nullptr;
  tw::GameObject* newBest = nullptr;
  tw::Animator* newBestAnimator = nullptr;
  const tw::GradientPreset* world1Gradient = nullptr;
  const tw::GradientPreset* world2Gradient = nullptr;
  const tw::GradientPreset* world3Gradient = nullptr;
  const tw::GradientPreset* world4Gradient = nullptr;
  std::array<const tw::GradientPreset*, 5> worldGradients{};
  bool gradientsBuilt = false;
  bool found = false;
  bool cached = false;
  int cachedHighScore = INT_MIN;
};

}  // namespace tidewell
