// The chain at the end of a run: cashed piece by piece over the surface, or scattered, divided and
// counted at game over.
#include "game/progress/data_manager.h"
#include "tests/game/player/squid_test_scene.h"

namespace tidewell::testing {
namespace {

using State = PlayerEssence::State;

class EssenceCount : public SquidScene {
 protected:
  GameManager* profile = nullptr;
  EssenceTweener* tweener = nullptr;

  void SetUp() override {
    SquidScene::SetUp();
    tw::GameObject* services = tw::GameObject::Create("Services");
    profile = services->AddComponent<GameManager>();
    tweener = services->AddComponent<EssenceTweener>();
    services->AddComponent<DataManager>()->AddHeroine([] {
      HeroineData h;
      h.SetId("Heroine_Test");
      return h;
    }());
    Place({0, 0});
    Swim(0.1f);
  }

  /// A chain of Three (oldest), One, One: worth 5, and no run of three equal values.
  void PickUpFiveInThreePieces() {
    PickUp(3);
    squid->Essences()[0]->SetState(State::Three);
    Swim(1.0f);
  }
  void PickUpEgg(const std::string& id) {
    MakeEgg(Position() + tw::Vec2{0, 0.2f}, id);
    Swim(0.1f);
  }
  /// Ends the run on a line; returns the frame of the hit.
  int Die() {
    MakeLine(Position().y + 0.4f, 5, 6);  // its hole lies far to the side
    for (int i = 0; i < 30 && game.Count("lineHit") == 0; ++i) Step();
    EXPECT_EQ(game.Count("lineHit"), 1);
    return rt.Time().frameCount;
  }
  /// Seconds from frame `from` to the count's end.
  float SecondsUntilCounted(int from) {
    for (int i = 0; i < 600 && game.countedFrame < 0; ++i) Step();
    EXPECT_GE(game.countedFrame, 0);
    return static_cast<float>(game.countedFrame - from) * Frame;
  }
};

TEST_F(EssenceCount, WithNothingTrailingTheCountEndsAfter08Seconds) {
  const int hit = Die();
  EXPECT_NEAR(SecondsUntilCounted(hit), 0.8f, 2 * Frame);
  EXPECT_EQ(profile->Essence(), 0);
}

TEST_F(EssenceCount, TheWholeValueIsCountedAtGameOver) {
  PickUpFiveInThreePieces();
  PlayerEssence* three = squid->Essences()[0];
  const int hit = Die();
  // The chain scatters: its pieces fly on from where they were.
  const tw::Vec3 before = three->transform().Position();
  Step(5);
  EXPECT_GT(tw::Vec3::Distance(three->transform().Position(), before), 0.01f);

  // 0.91 s, the three divides, 0.12 s, five flights (0.61 s + 5 x 0.05 s), 0.8 s.
  StepSeconds(0.91f + 0.12f - 5 * Frame + 2 * Frame);
  EXPECT_EQ(tweener->FlightsInAir(), 5);
  EXPECT_TRUE(three->gameObject().ActiveSelf());  // dividing: its clip runs 0.3 s
  EXPECT_NEAR(SecondsUntilCounted(hit), 0.91f + 0.12f + 0.61f + 0.25f + 0.8f, 3 * Frame);
  EXPECT_EQ(profile->Essence(), 5);
  EXPECT_EQ(tweener->FlightsInAir(), 0);
  EXPECT_FALSE(three->gameObject().ActiveSelf());  // the divide clip ended with its event
  // The run controller's reset then clears the chain.
  squid->Reset();
  EXPECT_TRUE(squid->Essences().empty());
}

// A run that ends while three pieces merge counts their worth once, whichever part of the merge
// (the slide, the real-time change of value, the removal of the slid pieces) has happened.
class EssenceCountMidMerge : public EssenceCount, public ::testing::WithParamInterface<int> {};

TEST_P(EssenceCountMidMerge, CountsTheMergedPiecesOnce) {
  PickUp(3);
  const auto merging = [&] {
    for (const PlayerEssence* e : squid->Essences())
      if (!e->CombineStarted()) return false;
    return true;
  };
  for (int i = 0; i < 120 && !merging(); ++i) Swim(Frame);
  ASSERT_TRUE(merging());
  Swim(static_cast<float>(GetParam()) * Frame);  // the merge takes 0.4 s, 24 frames
  const int hit = Die();
  SecondsUntilCounted(hit);
  EXPECT_EQ(profile->Essence(), 3);
}

INSTANTIATE_TEST_SUITE_P(FramesIntoTheMerge, EssenceCountMidMerge, ::testing::Values(0, 12, 23, 24, 25, 30));

TEST_F(EssenceCount, EggsOnlySkipTheEssenceSteps) {
  PickUpEgg("world2");
  PickUpEgg("Heroine_Test");
  ASSERT_EQ(squid->Eggs().size(), 2u);
  tw::Ref<tw::GameObject> shortcutEgg(&squid->Eggs()[0]->gameObject());
  tw::Ref<tw::GameObject> heroineEgg(&squid->Eggs()[1]->gameObject());
  const int hit = Die();
  // The shortcut egg vanishes at once, the heroine egg flies for 0.4 s.
  Step();
  EXPECT_FALSE(shortcutEgg);
  EXPECT_TRUE(heroineEgg);
  EXPECT_TRUE(squid->Eggs().empty());
  StepSeconds(0.45f);
  EXPECT_FALSE(heroineEgg);
  EXPECT_NEAR(SecondsUntilCounted(hit), 0.5f + 0.8f, 2 * Frame);
  // Both stay registered in the profile.
  EXPECT_TRUE(profile->IsShortcutCollected("world2"));
  EXPECT_TRUE(profile->IsHeroineEggCollected("Heroine_Test"));
}

TEST_F(EssenceCount, TheChainIsCashedPieceByPieceOverTheSurface) {
  PickUpFiveInThreePieces();
  PickUpEgg("Heroine_Test");
  Swim(2.5f);  // the egg settles at the end of the chain
  ASSERT_EQ(squid->Essences().size(), 3u);
  ASSERT_EQ(squid->Eggs().size(), 1u);

  // Break the last line straight on and fly.
  game.level = 99;
  const float surfaceY = Position().y + 0.4f;
  MakeLine(surfaceY, Position().x - 0.5f, Position().x + 0.5f);
  for (int i = 0; i < 30 && game.level < 100; ++i) Step();
  ASSERT_EQ(game.level, 100);

  // Each frame at most one essence and one egg cross and are cashed; the gaps behind them stay.
  size_t essences = squid->Essences().size();
  float chainBehind = 0;
  for (const PlayerEssence* e : squid->Essences()) chainBehind += e->DistanceToPrevious();
  for (int i = 0; i < 120 && (!squid->Essences().empty() || !squid->Eggs().empty()); ++i) {
    Step();
    EXPECT_GE(essences - squid->Essences().size(), 0u);
    EXPECT_LE(essences - squid->Essences().size(), 1u);
    essences = squid->Essences().size();
    if (!squid->Essences().empty()) {
      EXPECT_LT(squid->Essences().back()->transform().Position().y, surfaceY + 0.2f);
      float sum = 0;
      for (const PlayerEssence* e : squid->Essences()) sum += e->DistanceToPrevious();
      EXPECT_NEAR(sum, chainBehind, 1e-3f);  // the cashed gap went to the next piece
    }
  }
  EXPECT_TRUE(squid->Essences().empty());
  EXPECT_TRUE(squid->Eggs().empty());
  StepSeconds(1.0f);
  // The three counts its whole value here too.
  EXPECT_EQ(profile->Essence(), 5);
}

}  // namespace
}  // namespace tidewell::testing
