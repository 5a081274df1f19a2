// The trailing chain: settling along the path, three equal pieces merging, pieces that never merge.
#include <algorithm>

#include "tests/game/player/squid_test_scene.h"

namespace tidewell::testing {
namespace {

using State = PlayerEssence::State;

class EssenceChain : public SquidScene {
 protected:
  void SetUp() override {
    SquidScene::SetUp();
    Place({0, 0});
    Swim(0.1f);
  }
  std::vector<State> States() const {
    std::vector<State> out;
    for (const PlayerEssence* e : squid->Essences()) out.push_back(e->GetState());
    return out;
  }
};

TEST_F(EssenceChain, SettledPiecesKeepTheirGapsAlongThePath) {
  PickUp(1);
  Swim(0.3f);
  PickUp(1);
  Swim(1.0f);
  ASSERT_EQ(squid->Essences().size(), 2u);
  // Swimming straight up: the newest 0.7 below the character, the older 1.4 below.
  const tw::Vec2 p = Position();
  EXPECT_NEAR(squid->Essences()[1]->transform().Position().y, p.y - 0.7f, 1e-3f);
  EXPECT_NEAR(squid->Essences()[0]->transform().Position().y, p.y - 1.4f, 1e-3f);
  EXPECT_NEAR(squid->Essences()[0]->transform().Position().x, p.x, 1e-4f);
}

TEST_F(EssenceChain, ThreeOnesMergeIntoAThreeOnlyAfterSettling) {
  PickUp(3);
  ASSERT_EQ(squid->Essences().size(), 3u);
  PlayerEssence* nearest = squid->Essences()[2];
  Swim(0.6f);  // still settling: nothing merges
  EXPECT_EQ(squid->Essences().size(), 3u);
  for (const PlayerEssence* e : squid->Essences()) EXPECT_FALSE(e->CombineStarted());
  Swim(0.2f);  // settled: the merge starts
  for (const PlayerEssence* e : squid->Essences()) EXPECT_TRUE(e->CombineStarted());
  Swim(0.5f);  // 0.4 s later the two farther pieces are gone and the nearest is a three
  ASSERT_EQ(squid->Essences().size(), 1u);
  EXPECT_EQ(squid->Essences()[0], nearest);
  EXPECT_EQ(nearest->GetState(), State::Three);
  EXPECT_EQ(ChainValue(), 3);
  EXPECT_TRUE(nearest->IsCombinable());
}

TEST_F(EssenceChain, AMergeTakesItsTimeWhateverThePaceOfTheGameClock) {
  // The world-change slow motion slows swimming but not the merge.
  tw::Clock("Game").SetLocalTimeScale(0.2f);
  PickUp(3);
  StepSeconds(0.8f + 0.5f);
  ASSERT_EQ(squid->Essences().size(), 1u);
  EXPECT_EQ(squid->Essences()[0]->GetState(), State::Three);
}

TEST_F(EssenceChain, ThreeThreesMergeIntoANineThatNeverMergesAgain) {
  PickUp(3);
  for (PlayerEssence* e : squid->Essences()) e->SetState(State::Three);
  Swim(1.5f);
  ASSERT_EQ(squid->Essences().size(), 1u);
  PlayerEssence* nine = squid->Essences()[0];
  EXPECT_EQ(nine->GetState(), State::Nine);
  EXPECT_TRUE(nine->CombineStarted());  // a nine stays marked as combining
  EXPECT_FALSE(nine->IsCombinable());
  EXPECT_EQ(ChainValue(), 9);
}

TEST_F(EssenceChain, InterleavedValuesNeverMerge) {
  PickUp(3);
  squid->Essences()[1]->SetState(State::Three);  // One, Three, One
  Swim(3.0f);
  EXPECT_EQ(States(), (std::vector<State>{State::One, State::Three, State::One}));
  EXPECT_EQ(ChainValue(), 5);
}

TEST_F(EssenceChain, ARunLongerThanThreeMergesOnlyItsNearestThree) {
  // Four ones picked in turn: the three nearest the character merge, the oldest waits alone.
  PickUp(1);
  Swim(0.2f);
  PickUp(3);
  Swim(1.5f);
  EXPECT_EQ(States(), (std::vector<State>{State::One, State::Three}));
  EXPECT_EQ(ChainValue(), 4);
  // Two more ones behind the three do not merge with the older one across it.
  PickUp(2);
  Swim(1.5f);
  EXPECT_EQ(ChainValue(), 6);
}

TEST_F(EssenceChain, ResetEmptiesTheChainAndThePath) {
  PickUp(2);
  Swim(0.5f);
  std::vector<tw::Ref<tw::GameObject>> pieces;
  for (PlayerEssence* e : squid->Essences()) pieces.emplace_back(&e->gameObject());
  squid->Reset();
  EXPECT_TRUE(squid->Essences().empty());
  EXPECT_EQ(squid->GetFollow()->Count(), 0);
  Step();
  // Retired pieces wait switched off for the next pickups.
  for (const auto& p : pieces) EXPECT_TRUE(!p || !p->ActiveSelf());
}

TEST_F(EssenceChain, APickupReusesARetiredPieceAsAFreshSingleEssence) {
  PickUp(3);
  Swim(1.5f);  // merged: two pieces retired, the nearest a three
  ASSERT_EQ(squid->Essences().size(), 1u);
  squid->Essences()[0]->SetState(State::Nine);
  std::vector<tw::GameObject*> before;
  for (PlayerEssence* e : squid->Essences()) before.push_back(&e->gameObject());
  squid->Reset();
  Step();
  PickUp(3);
  ASSERT_EQ(squid->Essences().size(), 3u);
  int reused = 0;
  for (PlayerEssence* e : squid->Essences()) {
    reused += std::find(before.begin(), before.end(), &e->gameObject()) != before.end();
    EXPECT_TRUE(e->gameObject().ActiveSelf());
    EXPECT_EQ(e->GetState(), State::One);
    EXPECT_FALSE(e->CombineStarted());
    EXPECT_FALSE(e->HasBeenCombinedIntoOther());
  }
  EXPECT_EQ(reused, 1);
  Swim(1.5f);  // and they merge as fresh pieces do
  ASSERT_EQ(squid->Essences().size(), 1u);
  EXPECT_EQ(ChainValue(), 3);
}

}  // namespace
}  // namespace tidewell::testing
