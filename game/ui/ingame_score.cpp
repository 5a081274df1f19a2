// The run's points counter: number plus the points icon, written only when the points change.
#include "game/ui/ingame_score.h"

#include <charconv>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace tidewell {
namespace {

constexpr std::string_view PointsIcon = "<sprite=1>";

}  // namespace

void IngameScore::OnCreate() { text = gameObject().GetComponent<tw::RichText>(); }

void IngameScore::SetPoints(int i) {
  points = i;
  if (!text) return;
  if (i <= 0) {
    text->SetText("");
    return;
  }
  ShowPoints();
}

void IngameScore::AddToPoints(int amount) {
  points += amount;
  if (text) ShowPoints();
}

void IngameScore::ShowPoints() {
  // A stack buffer keeps a score change free of heap work once the text has held a long number.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + 16, points);
  (void)ec;  // 16 characters always hold an int
  size_t n = static_cast<size_t>(end - buffer);
  PointsIcon.copy(buffer + n, PointsIcon.size());
  text->SetText(std::string_view(buffer, n + PointsIcon.size()));
}

}  // namespace tidewell
