// The failed-save notice: shown each time a save fails, faded on real time.
#include "game/ui/save_notice.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "game/progress/save_game_manager.h"

namespace tidewell {

void SaveNotice::ReadFields(const tw::Fields& f) { f.Read("showSeconds", showSeconds); }

void SaveNotice::OnCreate() {
  box = gameObject().FindChild("Box");
  if (box) {
    box->GetComponentsInChildren<tw::Graphic>(graphics, true);
    for (const tw::Graphic* g : graphics) fullAlpha.push_back(g->Alpha());
    box->SetActive(false);
  }
  if (const SaveGameManager* save = SaveGameManager::Instance()) seenFailures = save->FailedSaves();
}

bool SaveNotice::Shown() const { return box && box->ActiveSelf(); }

void SaveNotice::SetAlpha(float a) {
  alpha = a;
  for (size_t i = 0; i < graphics.size(); ++i) graphics[i]->SetAlpha(fullAlpha[i] * a);
}

void SaveNotice::OnUpdate() {
  const SaveGameManager* save = SaveGameManager::Instance();
  if (!save || save->FailedSaves() == seenFailures) return;
  seenFailures = save->FailedSaves();
  Show();
}

void SaveNotice::Show() {
  if (!box) return;
  fade.Kill();
  box->SetActive(true);
  // Time of the machine, not of the game: the notice must go away while the game is slowed too.
  const float length = 2 * FadeSeconds + showSeconds;
  fade = tw::Tween::FromTo(
             [this, length](float t) {
               const float in = t / FadeSeconds, out = (length - t) / FadeSeconds;
               SetAlpha(std::min(1.0f, std::min(in, out)));
             },
             0.0f, length, length)
             .SetEase(tw::EaseType::Linear)
             .SetTimeBase(tw::TimeBase::Unscaled)
             .SetLink(&gameObject())
             .OnComplete([this] { box->SetActive(false); });
  SetAlpha(0);
}

}  // namespace tidewell
