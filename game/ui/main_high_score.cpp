// The best-points display.
#include "game/ui/main_high_score.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/progress/game_manager.h"
#include "game/ui/ui_text_buffer.h"

namespace tidewell {

// Shows the best points with either a crown or a new-best badge beside them. CacheHighScore takes
// the starting value from the profile once, and UpdateWithNewScore then compares each run with
// that cached value instead of the profile. Both look up the children first, since either may be
// the first to run.
void MainHighScore::FindParts() {
  if (found) return;
  found = true;
  tw::GameObject& g = gameObject();
  if (tw::GameObject* t = g.FindChild("Text")) text = t->GetComponent<tw::TextGraphic>();
  crown = g.FindChild("Crown");
  newBest = g.FindChild("NewBest");
  if (newBest) newBestAnimator = newBest->GetComponent<tw::Animator>();
}

void MainHighScore::ShowNumber(int points) {
  if (!text) return;
  TextBuffer s;
  s.Add(points);
  text->SetText(s.View());
}

void MainHighScore::CacheHighScore() {
  if (cached) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->LoadOnce();
  // Stays false while there is no GameManager, so a later call can still fill the cache.
  cached = true;
  FindParts();
  if (newBest) newBest->SetActive(false);
  if (crown) crown->SetActive(true);
  cachedHighScore = gm->HighScorePoint();
  ShowNumber(cachedHighScore);
}

bool MainHighScore::NewBestShown() const { return newBest && newBest->ActiveSelf(); }
bool MainHighScore::CrownShown() const { return crown && crown->ActiveSelf(); }

void MainHighScore::UpdateWithNewScore(int points) {
  FindParts();
  // A tie is not a new best. The number needs no rewriting here, but a badge left from an earlier
  // run has to go.
  if (cachedHighScore >= points) {
    if (crown) crown->SetActive(true);
    if (newBest) newBest->SetActive(false);
    return;
  }
  if (crown) crown->SetActive(false);
  if (newBest) {
    newBest->SetActive(true);
    if (newBestAnimator) newBestAnimator->Play("ui_new_best", 0, 0.0f);
  }
  ShowNumber(points);
  cachedHighScore = points;
}

}  // namespace tidewell
