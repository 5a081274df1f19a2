// LineSide: one end of the bar, whole or broken off.
#include "game/player/line_side.h"

#include "engine/core/game_object.h"

namespace tidewell {

void LineSide::OnCreate() { stdLocalPosition = transform().localPosition; }
void LineSide::Reset() {}
void LineSide::BreakOff() {}
float LineSide::BreakOffWidth() const { return 0; }
void LineSide::Hide() { gameObject().SetActive(false); }
void LineSide::UpdateColors() {}

}  // namespace tidewell
