// Colour curves reach sprite renderers.
#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/temp_dir.h"

namespace {

// Plays a one-second alpha fade on a sprite renderer and reads the colour back halfway. It builds
// its own runtime and animator system instead of using the shared fixture. The content root is
// global, so it is set before the controller loads and put back once the runtime has gone.
TEST(AnimatorColorTest, AnAlphaCurveFadesASpriteRenderer) {
  tidewell::testing::TempDir dir;
  dir.Write(
      "Animations/Fade.json",
      R"({"length": 1, "loop": false, "curves": [{"path": "", "property": "alpha", "keys": [[0, 1], [1, 0]]}]})");
  dir.Write("Animators/Fade.json", R"({"default": "fade", "states": [{"name": "fade", "clip": "Fade"}]})");
  tw::Content::SetRoot(dir.Path().string());
  {
    tw::Runtime rt;
    tw::AnimatorSystem system(rt);
    tw::GameObject* g = tw::GameObject::Create("g");
    auto* sprite = g->AddComponent<tw::SpriteRenderer>();
    auto* animator = g->AddComponent<tw::Animator>();
    animator->SetController("Fade");
    for (int i = 0; i < 30; ++i) rt.Frame(1.0f / 60);
    // Thirty frames are 0.5 s, so alpha has gone from 1 to about 0.5. Red has no curve and must
    // stay at 1.
    EXPECT_NEAR(sprite->GetColor().a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(sprite->GetColor().r, 1.0f);
  }
  tw::Content::SetRoot(TIDEWELL_CONTENT_DIR);
}

}  // namespace
