// LineShards: direction and size of the shard effects.
#include "game/player/line_shards.h"

namespace tidewell {

void LineShards::OnCreate() {}
void LineShards::SetDirectionAndSize(int, float) {}

}  // namespace tidewell
