// Level: play area, mirroring, line ranges, activation of spawners and removal once passed.
#include "game/world/level.h"

#include "engine/content/fields.h"

namespace tidewell {

void Level::ReadFields(const tw::Fields& fields) {
  fields.Read("canBeMirrored", canBeMirrored);
  fields.Read("spawnEarly", spawnEarly);
  MinMax::Read(fields, "lineAngle", lineAngle);
  MinMax::Read(fields, "linePositionX", linePositionX);
  MinMax::Read(fields, "lineHoleScale", lineHoleScale);
}
void Level::OnCreate() {}
void Level::OnUpdate() {}
void Level::MeasurePlayArea() {}
void Level::Activate(int) {}
float Level::GetRandomLineAngle() const { return lineAngle.GetRandomValue() * static_cast<float>(xScale); }
float Level::GetRandomLinePosition() const { return linePositionX.GetRandomValue() * static_cast<float>(xScale); }
float Level::GetRandomLineHoleScale() const { return lineHoleScale.GetRandomValue(); }

}  // namespace tidewell
