// The screen flow and the two offers of the pre-game (the warp egg and the gift): hidden when the
// flow is created, offered after a game over, side by side when both are there.
#include <gtest/gtest.h>

#include "engine/anim/animator_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/ui/pre_game_offer.h"
#include "game/ui/ui_controller.h"

namespace tidewell::testing {
namespace {

using tw::GameObject;

/// An offer that has something to give when `available`.
class FakeOffer final : public tw::Component, public PreGameOffer {
 public:
  bool available = true;
  int hides = 0, hidesOnPlay = 0;
  void Hide() override {
    ++hides;
    gameObject().SetActive(false);
  }
  void HideOnPlay() override { ++hidesOnPlay; }
  bool ShowIfActive() override {
    gameObject().SetActive(available);
    return available;
  }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

class PreGameOfferTest : public ::testing::Test {
 protected:
  PreGameOfferTest() {
    GameObject* e = GameObject::Create("WarpEgg");
    egg = e->AddComponent<FakeOffer>();
    GameObject* g = GameObject::Create("Bonus");
    gift = g->AddComponent<FakeOffer>();
    rt.BeginBatch();
    flow = GameObject::Create("UI")->AddComponent<UiController>();
    flow->SetOffers(e, g);
    rt.EndBatch();
  }
  ~PreGameOfferTest() override { rt.DestroyAll(); }

  float X(const FakeOffer* o) const { return o->transform().LocalPosition().x; }

  tw::Runtime rt;
  tw::AnimatorSystem animators{rt};
  FakeOffer* egg = nullptr;
  FakeOffer* gift = nullptr;
  UiController* flow = nullptr;
};

TEST_F(PreGameOfferTest, OffersMadeInTheFirstFrameAreNotHiddenAfterwards) {
  // Hidden as the flow was created, before any first frame.
  EXPECT_EQ(egg->hides, 1);
  EXPECT_EQ(gift->hides, 1);
  EXPECT_FALSE(flow->ShowsWarpEggOrBonus());
  // The run controller's first frame offers them (a returning player after start-up)...
  flow->OnStartPreGame(true);
  EXPECT_TRUE(flow->ShowsWarpEggOrBonus());
  // ...and the flow's own first frame leaves them shown.
  rt.Frame(1.0f / 60);
  rt.Frame(1.0f / 60);
  EXPECT_TRUE(egg->gameObject().ActiveSelf());
  EXPECT_TRUE(gift->gameObject().ActiveSelf());
  EXPECT_EQ(egg->hides, 1);
}

TEST_F(PreGameOfferTest, BothOffersStandSideBySideAndOneAloneKeepsItsPlace) {
  flow->OnStartPreGame(false);
  EXPECT_FALSE(flow->ShowsWarpEggOrBonus()) << "not after a surface re-entry";

  flow->OnStartPreGame(true);
  EXPECT_FLOAT_EQ(X(egg), -0.7f);
  EXPECT_FLOAT_EQ(X(gift), 0.7f);

  flow->OnGameOver(0, -1, 0);
  EXPECT_FALSE(flow->ShowsWarpEggOrBonus());
  egg->transform().SetLocalPosition({0, 0, 0});
  gift->transform().SetLocalPosition({0, 0, 0});
  egg->available = false;
  flow->OnStartPreGame(true);
  EXPECT_FLOAT_EQ(X(gift), 0.0f);
  EXPECT_TRUE(flow->ShowsWarpEggOrBonus()) << "the gift alone counts";

  flow->OnIngame();
  EXPECT_EQ(gift->hidesOnPlay, 1);
  EXPECT_EQ(egg->hidesOnPlay, 1);
}

}  // namespace
}  // namespace tidewell::testing
