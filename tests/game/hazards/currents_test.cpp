// The wind band's and the draft's push at the player's height, plain and mirrored.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/element_whirlwind.h"
#include "game/world/element_wind.h"
#include "tests/game/hazards/hazard_scene.h"

namespace tidewell::testing {
namespace {

// Asks each current directly for its push at a point through GetValue, with no player body
// involved. A push is signed: Mirror flips the wind's sign, as a mirrored parent does at set-up,
// while the draft has a plain lift with hard edges.
TEST_F(HazardScene, WindPushesFullInItsMiddleAndFadesOverItsLastTwoUnits) {
  rt.BeginBatch();
  tw::GameObject* g = tw::GameObject::Create("Wind", root);
  g->transform().SetPosition(tw::Vec3{0, 10, 0});
  g->AddComponent<tw::BoxCollider>()->SetSize({6, 9});
  ElementWind* wind = g->AddComponent<ElementWind>();
  rt.EndBatch();
  EXPECT_FALSE(wind->IsActive());
  struct Case {
    float y, value;
  };
  // The values follow 1.5 * min(1, (3 - d) / 2) for a distance d from y 10: at 12, d is 2 and half
  // the push is left; at 13 nothing is.
  for (const Case& c :
       {Case{10, -1.5f}, Case{12, -0.75f}, Case{8, -0.75f}, Case{13, 0}, Case{7, 0}, Case{11, -1.5f}})
    EXPECT_NEAR(wind->GetValue({3, c.y, 0}), c.value, 1e-5f) << c.y;
  wind->Mirror();
  EXPECT_NEAR(wind->GetValue({0, 10, 0}), 1.5f, 1e-5f);
}

TEST_F(HazardScene, WindInAMirroredLevelPushesTheOtherWayUntilMirroredAgain) {
  tw::GameObject* level = Holder({0, 0}, true);
  ElementWind* wind = Make("Prefabs/Currents/Current_Wind", level)->GetComponent<ElementWind>();
  EXPECT_EQ(wind->Direction(), -1);
  // The centre lies Height / 2 from either edge and the fade takes 2 units, so a band lower than 4
  // never reaches the full 1.5; a height of 3 would give 1.125.
  EXPECT_NEAR(wind->GetValue({0, 0, 0}), 1.5f * std::min(1.0f, wind->Height() / 4), 1e-5f);
  wind->Mirror();
  EXPECT_LT(wind->GetValue({0, 0, 0}), 0);
}

TEST_F(HazardScene, DraftLiftsStrictlyInsideItsBand) {
  rt.BeginBatch();
  tw::GameObject* g = tw::GameObject::Create("Draft", root);
  g->transform().SetPosition(tw::Vec3{0, 10, 0});
  g->AddComponent<tw::BoxCollider>()->SetSize({4, 1});
  ElementWhirlwind* draft = g->AddComponent<ElementWhirlwind>();
  rt.EndBatch();
  struct Case {
    float y, value;
  };
  // The neighbouring floats of 10 and 14 tell a strict comparison from one that lets the edge in.
  for (const Case& c : {Case{10, 0}, Case{std::nextafter(10.0f, 11.0f), 3}, Case{12, 3},
                        Case{std::nextafter(14.0f, 0.0f), 3}, Case{14, 0}, Case{9, 0}})
    EXPECT_EQ(draft->GetValue({0, c.y, 0}), c.value) << c.y;
}

}  // namespace
}  // namespace tidewell::testing
