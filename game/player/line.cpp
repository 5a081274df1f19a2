// Line: placing the hole, tilting, and showing a break.
#include "game/player/line.h"

#include "engine/core/game_object.h"

namespace tidewell {

void Line::OnCreate() {}
void Line::Reset() {
  inUse = false;
  broken = false;
}
void Line::Use(int /*nextLevel*/) { inUse = true; }
void Line::SetHoleX(float x) { transform().localPosition.x = x; }
void Line::SetHoleOffsetX(float offset) { SetHoleX(offset); }
void Line::SetHoleScale(float /*scale*/) {}
void Line::SetAngle(float angle) { transform().localAngle = angle; }
std::array<tw::Vec2, 2> Line::GetHolePoints() const { return {}; }
void Line::OnBreak(BreakState, tw::Vec2, int, bool) { broken = true; }
void Line::UpdateColors() {}

}  // namespace tidewell
