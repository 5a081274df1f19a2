// The audio facility's part of the frame: advances the null output by each frame's real time
// (a real device keeps its own time).
#pragma once

#include "engine/core/runtime.h"

namespace tw {

class AudioSystem final : public System {
 public:
  void Step(const FrameTime& time) override;
};

}  // namespace tw
