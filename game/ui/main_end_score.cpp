// The game-over card's texts and badge.
#include "game/ui/main_end_score.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/progress/game_manager.h"
#include "game/ui/ui_text_buffer.h"
#include "game/world/world_manager.h"

namespace tidewell {

// Fills the game-over card with the run's points, its level text in the world's colours and the
// new-best badge. SetScore does this on each call, using children looked up once and whichever of
// them exist. CacheHighScore has to run before the first SetScore, because until then the best
// stands at INT_MIN and an ordinary score would count as a new best.
void MainEndScore::ReadFields(const tw::Fields& fields) {
  ReadGradientPreset(fields, "world1Gradient", world1Gradient);
  ReadGradientPreset(fields, "world2Gradient", world2Gradient);
  ReadGradientPreset(fields, "world3Gradient", world3Gradient);
  ReadGradientPreset(fields, "world4Gradient", world4Gradient);
}

void MainEndScore::FindParts() {
  if (found) return;
  // Set before the lookups, so a missing child is not searched for again.
  found = true;
  tw::GameObject& g = gameObject();
  if (tw::GameObject* p = g.FindChild("Points")) points = p->GetComponent<tw::TextGraphic>();
  if (tw::GameObject* l = g.FindChild("Level")) level = l->GetComponent<tw::RichText>();
  newBest = g.FindChild("NewBest");
  if (newBest) newBestAnimator = newBest->GetComponent<tw::Animator>();
}

void MainEndScore::CacheHighScore() {
  if (cached) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->LoadOnce();
  // Marked only once a GameManager was there, so an earlier call without one can be repeated
  // later.
  cached = true;
  cachedHighScore = gm->HighScorePoint();
}

bool MainEndScore::NewBestShown() const { return newBest && newBest->ActiveSelf(); }

void MainEndScore::SetScore(int pointsScore, int levelScore, int newgameplus) {
  FindParts();
  // Strictly greater: with 120 cached, another 120 shows no badge, while 121 does and becomes the
  // score to beat.
  const bool best = cachedHighScore < pointsScore;
  if (best) cachedHighScore = pointsScore;
  if (newBest) {
    newBest->SetActive(best);
    if (best && newBestAnimator) newBestAnimator->Play("ui_new_best", 0, 0.0f);
  }
  if (!gradientsBuilt) {
    gradientsBuilt = true;
    // Indexed by world number; 0 and 1 share the first preset. Built once, so the presets must
    // have been read before the first SetScore.
    worldGradients = {world1Gradient, world1Gradient, world2Gradient, world3Gradient, world4Gradient};
  }
  if (points) {
    TextBuffer s;
    // Negative points leave the text empty.
    if (pointsScore >= 0) s.Add(pointsScore);
    points->SetText(s.View());
  }
  if (!level) return;
  if (newgameplus <= 0 && levelScore < 0) {
    level->SetText("");
    return;
  }
  const WorldManager* worlds = WorldManager::Instance();
  if (!worlds) {
    level->SetText("");
    return;
  }
  TextBuffer s;
  const int w = worlds->GetWorldNumber(levelScore);
  if (newgameplus <= 0) {
    // In world 1, starting at -2, level 0 gives 0 + 2 - 1 = 1; in other worlds the first level
    // gives 0 + 1 = 1.
    const int n = levelScore - worlds->GetFirstLevelNrInWorld(w) + (w == 1 ? -1 : 1);
    s.Add("$");
    s.Add(w);
    s.Add("-");
    s.Add(n);
  } else {
    const int b = worlds->GetLevelNumberWithNewGamePlus(levelScore, newgameplus);
    s.Add("= ");
    const bool firstSurface = levelScore == WorldManager::SurfaceLevel && newgameplus == 1;
    // A count of 100 shows as 1; lower counts leave "= " alone.
    if (b >= 100 && !firstSurface) s.Add(b - 99);
  }
  level->SetText(s.View());
  // World 5 has no preset of its own: the card keeps the one it had.
  if (w >= 0 && w < 5) level->SetGradientPreset(worldGradients[static_cast<size_t>(w)]);
}

}  // namespace tidewell
