// Every clip and controller shipped in the content folder loads.
#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"

namespace {

// Sets the content root first, since the two listings and the loads after it work on that folder,
// then loads each listed path in turn. The catch sits inside each loop, so one bad file is
// reported and the rest still load.
TEST(ContentAnimationsTest, EveryClipAndControllerInTheContentFolderLoads) {
  tw::Content::SetRoot(TIDEWELL_CONTENT_DIR);
  auto clips = tw::Content::List("Animations");
  auto controllers = tw::Content::List("Animators");
  // Guards against an empty listing passing unnoticed; an empty controller list is accepted.
  EXPECT_FALSE(clips.empty());
  for (const auto& path : clips) {
    try {
      auto clip = tw::AnimationClip::Load(path);
      EXPECT_GT(clip->Length(), 0) << path;
    } catch (const tw::ContentError& e) {
      ADD_FAILURE() << e.what();
    }
  }
  for (const auto& path : controllers) {
    try {
      EXPECT_FALSE(tw::AnimatorController::Load(path)->Layers().empty()) << path;
    } catch (const tw::ContentError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
