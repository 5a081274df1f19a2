// LineLightMask: leaning a hole mask with the line.
#include "game/player/line_light_mask.h"

#include "engine/content/fields.h"

namespace tidewell {

void LineLightMask::ReadFields(const tw::Fields& fields) { fields.Read("orvelMaskType", orvelMaskType); }
void LineLightMask::OnCreate() {}
void LineLightMask::SetSkewFromAngle(float) {}
void LineLightMask::Reset() { SetSkewFromAngle(0); }

}  // namespace tidewell
