// The best points on the main screen: a crown beside the number, or a new-best badge after a
// run that beat it.
//
// Scene contract (children of "Main/ScoreHigh"): "Text" (a Text), "Crown" (an image object) and
// "NewBest" (the badge object, with an optional Animator playing "ui_new_best" when shown).
#pragma once

#include <climits>

#include "engine/core/component.h"

namespace tw {
class Animator;
class TextGraphic;
}  // namespace tw

namespace tidewell {

/// Keeps its own cached best for the same reason as the game-over card (see MainEndScore).
class MainHighScore : public tw::Component {
 public:
  /// After a run: a better run hides the crown, shows the badge and the new number; otherwise the
  /// crown shows and the badge hides.
  void UpdateWithNewScore(int points);
  /// Takes the profile's best (once): badge hidden, crown shown, the number written.
  void CacheHighScore();
  int CachedHighScore() const { return cachedHighScore; }
  bool NewBestShown() const;
  bool CrownShown() const;

  void OnStart() override { CacheHighScore(); }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void FindParts();
  void ShowNumber(int points);

  tw::TextGraphic* text = nullptr;
  tw::GameObject* crown = nullptr;
  tw::GameObject* newBest = nullptr;
  tw::Animator* newBestAnimator = nullptr;
  bool found = false;
  bool cached = false;
  int cachedHighScore = INT_MIN;
};

}  // namespace tidewell
