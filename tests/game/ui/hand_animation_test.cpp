// The tutorial hand stays under the camera, shifted by its offset, at its own depth.
#include <gtest/gtest.h>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_system.h"
#include "game/ui/hand_animation.h"
#include "game/ui/register_hud.h"
#include "game/world/camera_controller.h"
#include "tests/support/temp_dir.h"

namespace {

using tidewell::HandAnimation;

// A camera that holds still: only its place matters to the hand.
class StillCamera : public tidewell::CameraController {
 public:
  // These empty overrides replace the base class's hooks, so no frame moves the camera object away
  // from where a test puts it.
  void OnStart() override {}
  void OnLateUpdate() override {}
  void OnDestroy() override {}
};

class HandAnimationTest : public ::testing::Test {
 protected:
  HandAnimationTest() {
    cameraObject = tw::GameObject::Create("CameraRig");
    camera = cameraObject->AddComponent<StillCamera>();
    handObject = tw::GameObject::Create("TutorialHand");
    // A place that no test expects as a result: a hand still at x 9 and y 9 was not moved. The
    // depth of 0.25 differs from the camera's -10, so it shows whose z is kept.
    handObject->transform().SetPosition(tw::Vec3{9, 9, 0.25f});
    hand = handObject->AddComponent<HandAnimation>();
    hand->SetCamera(camera);
  }
  // Runs before the members are destroyed, so the objects go while the runtime and the tween
  // system still exist.
  ~HandAnimationTest() override { rt.DestroyAll(); }
  void Frame() { rt.Frame(1.0f / 60); }
  tw::Vec3 HandAt() const { return handObject->transform().Position(); }

  tw::Runtime rt;
  tw::TweenSystem tweens{rt};  // the camera's zoom is a tween
  tw::GameObject* cameraObject = nullptr;
  StillCamera* camera = nullptr;
  tw::GameObject* handObject = nullptr;
  HandAnimation* hand = nullptr;
};

TEST_F(HandAnimationTest, StandsThreeUnitsBelowTheCameraAtItsOwnDepth) {
  cameraObject->transform().SetPosition(tw::Vec3{1.5f, 20, -10});
  Frame();
  EXPECT_FLOAT_EQ(HandAt().x, 1.5f);
  // 20 - 3 = 17: the height comes from the camera, less three units.
  EXPECT_FLOAT_EQ(HandAt().y, 17);
  EXPECT_FLOAT_EQ(HandAt().z, 0.25f);

  // The camera follows the player up and sideways; the hand keeps its place on screen.
  cameraObject->transform().SetPosition(tw::Vec3{-0.5f, 42, -10});
  Frame();
  EXPECT_FLOAT_EQ(HandAt().x, -0.5f);
  EXPECT_FLOAT_EQ(HandAt().y, 39);
  EXPECT_FLOAT_EQ(HandAt().z, 0.25f);
}

TEST_F(HandAnimationTest, OffsetShiftsItSidewaysOnly) {
  EXPECT_EQ(hand->OffsetX(), 0);
  cameraObject->transform().SetPosition(tw::Vec3{2, 5, -10});
  hand->SetOffsetX(-5.6f);  // the view slid to the shop
  Frame();
  // 2 - 5.6 = -3.6 across, while the height stays 5 - 3 = 2.
  EXPECT_FLOAT_EQ(HandAt().x, 2 - 5.6f);
  EXPECT_FLOAT_EQ(HandAt().y, 2);
  hand->SetOffsetX(0.75f);
  Frame();
  // A new offset replaces the old one: 2 + 0.75 = 2.75. Added up, the two would give -2.85.
  EXPECT_FLOAT_EQ(HandAt().x, 2.75f);
}

TEST_F(HandAnimationTest, UnderAMovedParentItStillLandsAtTheWorldPlace) {
  tw::GameObject* parent = tw::GameObject::Create("Holder");
  parent->transform().SetPosition(tw::Vec3{4, -3, 1});
  // The new parent must not change the hand's place in the world, or its depth would no longer be
  // 0.25. To stand at (0, 7, 0.25) under a parent at (4, -3, 1), its local position has to be (-4,
  // 10, -0.75).
  handObject->SetParent(parent);
  cameraObject->transform().SetPosition(tw::Vec3{0, 10, -10});
  Frame();
  EXPECT_FLOAT_EQ(HandAt().x, 0);
  EXPECT_FLOAT_EQ(HandAt().y, 7);
  EXPECT_FLOAT_EQ(HandAt().z, 0.25f);
}

TEST_F(HandAnimationTest, WithoutACameraOrWhileHiddenItStaysWhereItIs) {
  cameraObject->transform().SetPosition(tw::Vec3{3, 30, -10});
  handObject->SetActive(false);  // the run controller hides the hand once play starts
  Frame();
  // A hidden hand gets no updates and keeps its 9; shown again, it catches up within one frame, at
  // 30 - 3 = 27.
  EXPECT_FLOAT_EQ(HandAt().y, 9);
  handObject->SetActive(true);
  Frame();
  EXPECT_FLOAT_EQ(HandAt().y, 27);

  // A null camera is allowed and means stay put: a hand that still followed would stand at 57.
  hand->SetCamera(nullptr);
  cameraObject->transform().SetPosition(tw::Vec3{3, 60, -10});
  Frame();
  EXPECT_FLOAT_EQ(HandAt().y, 27);
}

TEST(HandAnimationTemplate, FindsTheCameraByReference) {
  tidewell::testing::TempDir dir;
  // The content root is shared by the whole process, so it is saved here and put back at the end
  // for the tests that follow.
  std::string savedRoot = tw::Content::Root();
  tidewell::RegisterHudComponents();
  // The JSON names this type, so it must be registered before the prefab is instantiated.
  tw::ComponentRegistry::Register<StillCamera>("StillCamera");
  dir.Write("Test/Hand.json", R"({ "name": "Holder", "children": [
    { "name": "Rig", "position": [0, 12, -10], "components": [ { "type": "StillCamera" } ] },
    { "name": "Hand", "components": [ { "type": "HandAnimation", "camera": "Rig" } ] } ] })");
  tw::Content::SetRoot(dir.Path().string());
  // Prefabs already loaded under the old root would otherwise be served from the cache; it is
  // cleared again after the root is restored for the same reason.
  tw::Content::ClearCache();
  {
    tw::Runtime rt;
    tw::TweenSystem tweens{rt};
    tw::GameObject* holder = tw::Prefab::Get("Test/Hand").Instantiate();
    HandAnimation* hand = holder->FindChild("Hand")->GetComponent<HandAnimation>();
    ASSERT_NE(hand, nullptr);
    // The template names only the object "Rig". Loading has to turn that into the camera component
    // on it, found through the base class although the real type is StillCamera.
    EXPECT_EQ(hand->Camera(), holder->FindChild("Rig")->GetComponent<tidewell::CameraController>());
    rt.Frame(1.0f / 60);
    // The rig stands at 12, so the hand comes to 12 - 3 = 9.
    EXPECT_FLOAT_EQ(hand->transform().Position().y, 9);
    rt.DestroyAll();
  }
  tw::Content::SetRoot(savedRoot);
  tw::Content::ClearCache();
}

}  // namespace
