// A mid-layer scenery piece showing one frozen, randomly chosen frame of its clip.
#include "game/world/mid_layer_scenery.h"

#include <cfenv>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"

namespace tidewell {

namespace {
constexpr float FramesPerSecond = 60;
}

void MidLayerScenery::OnCreate() {
  animator = gameObject().GetComponent<tw::Animator>();
  if (!animator) return;
  const tw::AnimatorStateInfo info = animator->CurrentState(0);
  length = info.length;
  animationName.assign(info.name);
  animator->SetSpeed(0);
}

int MidLayerScenery::FrameCount() const {
  // Rounded half to even, the platform's rounding of the frame count.
  return static_cast<int>(std::nearbyint(length * FramesPerSecond));
}

void MidLayerScenery::SetScenery() {
  if (!animator || length <= 0) return;
  const int frames = FrameCount();
  const int n = tw::Random::Range(0, frames);
  shownFrame = n;
  animator->Play(animationName, 0, static_cast<float>(n) * (1.0f / FramesPerSecond) / length);
}

void MidLayerScenery::Activate(float y) {
  transform().SetPosition(tw::Vec3{0, y, 0});
  gameObject().SetActive(true);
  SetScenery();
  inUse = true;
}

void MidLayerScenery::Deactivate() {
  gameObject().SetActive(false);
  inUse = false;
}

}  // namespace tidewell
