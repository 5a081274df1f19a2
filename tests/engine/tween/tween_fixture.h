// A runtime with a tween system and fresh clocks, driven in headless frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "engine/clock/global_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace tw::testing_support {

inline constexpr float kDt = 1.0f / 60;

class TweenFixture : public ::testing::Test {
 protected:
  TweenFixture() { ClockRegistry::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kDt);
  }
  int Frame() const { return rt.Time().frameCount; }

  Runtime rt;
  TweenSystem tweens;
};

/// A float property with a setter that counts its calls.
struct Prop {
  float value = 0;
  int sets = 0;
  Tween To(float end, float duration) {
    return Tween::To([this] { return value; }, [this](float v) { value = v, ++sets; }, end, duration);
  }
};

}  // namespace tw::testing_support
