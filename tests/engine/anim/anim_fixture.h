// A runtime with an animator system and a scratch content folder for clip and controller files.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animated_color.h"
#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/clock/global_clock.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/support/temp_dir.h"

namespace anim_test {

inline constexpr float kDt = 1.0f / 60;

class AnimFixture : public ::testing::Test {
 protected:
  AnimFixture() {
    tw::ClockRegistry::Reset();
    tw::Content::SetRoot(dir.Path().string());
  }
  ~AnimFixture() override {
    rt.DestroyAll();
    tw::Content::SetRoot(TIDEWELL_CONTENT_DIR);
  }
  void Clip(const std::string& name, const std::string& json) const {
    dir.Write("Animations/" + name + ".json", json);
  }
  void Controller(const std::string& name, const std::string& json) const {
    dir.Write("Animators/" + name + ".json", json);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kDt);
  }
  /// An object with an animator on `controller` and an event recorder.
  tw::Animator* Make(const std::string& controller, tw::GameObject** objOut = nullptr) {
    tw::GameObject* g = tw::GameObject::Create("Animated");
    auto* a = g->AddComponent<tw::Animator>();
    a->SetController(controller);
    if (objOut) *objOut = g;
    return a;
  }
  /// Records "name:argument" of every event under `names` fired on `obj`.
  void Listen(tw::GameObject& obj, std::initializer_list<const char*> names) {
    for (const char* n : names)
      tw::AnimationEvents::On(obj).Add(
          n, [this, n](std::string_view arg) { fired.push_back(std::string(n) + ":" + std::string(arg)); });
  }

  tidewell::testing::TempDir dir;
  tw::Runtime rt;
  tw::AnimatorSystem animators;
  std::vector<std::string> fired;
};

/// A colour holder that animation clips can drive, counting the writes.
class Tint : public tw::Component, public tw::AnimatedColor {
 public:
  tw::Color color{0.1f, 0.2f, 0.3f, 0.4f};
  int sets = 0;
  tw::Color GetAnimatedColor() const override { return color; }
  void SetAnimatedColor(tw::Color c) override { color = c, ++sets; }
};

}  // namespace anim_test
