// The gift's decision over many seeded draws, and the content it dresses.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/progress/data_manager.h"
#include "game/rewards/bonus.h"
#include "game/rewards/bonus_content.h"
#include "tests/game/services/service_game.h"

namespace tidewell::testing {
namespace {

using Decision = Bonus::ShowDecision;
// The number of decisions in a tally, not of random numbers. At this size a share of 0.10 has a
// standard deviation of about 0.003, so a tolerance of 0.01 lies beyond three of them.
constexpr int Draws = 10000;

// `counts` is indexed by the decision's number, so the enum's values must stay within 0 to 3.
// Share divides by the constant Draws; the field `draws` counts random numbers and plays no part
// in it.
struct Tally {
  int counts[4] = {};
  int draws = 0;
  double Share(Decision d) const { return static_cast<double>(counts[static_cast<int>(d)]) / Draws; }
};

// Runs the decision with its own generator, so the game's random state is neither used nor
// changed. The same seed repeats the same tally on a given standard library.
Tally Decide10k(const Bonus::DecisionInputs& in, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  Tally t;
  for (int i = 0; i < Draws; ++i)
    ++t.counts[static_cast<int>(Bonus::Decide(in, [&] {
      // Counting inside the callback shows whether Decide asked for a random number at all, which
      // its result alone cannot tell.
      ++t.draws;
      return uniform(generator);
    }))];
  return t;
}

TEST(BonusDecision, TenThousandSeededDraws) {
  // One heroine is too few even with everything else allowed, and zero draws show that this is
  // settled before chance comes in.
  const Tally fewHeroines = Decide10k(
      {.heroinesOwned = 1, .canShowRewardVideo = true, .canLikeOnFacebook = true, .canRate = true}, 1);
  EXPECT_EQ(fewHeroines.counts[static_cast<int>(Decision::NoShow)], Draws);
  EXPECT_EQ(fewHeroines.draws, 0);

  // Two heroines are enough, and an available video wins outright over both page gifts.
  const Tally video = Decide10k(
      {.heroinesOwned = 2, .canShowRewardVideo = true, .canLikeOnFacebook = true, .canRate = true}, 2);
  EXPECT_EQ(video.counts[static_cast<int>(Decision::Video)], Draws);
  EXPECT_EQ(video.draws, 0) << "a video gift draws nothing";

  // Facebook is drawn first at 0.10. The rating gets its own 0.10 of the remaining 0.90, which
  // makes 0.09, and 0.81 is left for no gift.
  const Tally pages = Decide10k(
      {.heroinesOwned = 5, .canShowRewardVideo = false, .canLikeOnFacebook = true, .canRate = true}, 3);
  EXPECT_NEAR(pages.Share(Decision::Facebook), 0.10, 0.01);
  EXPECT_NEAR(pages.Share(Decision::Rate), 0.09, 0.01) << "the second draw only after the first missed";
  EXPECT_NEAR(pages.Share(Decision::NoShow), 0.81, 0.015);

  // With Facebook closed, no earlier draw takes a share away, so the rating rises from 0.09 to its
  // full 0.10.
  const Tally rateOnly = Decide10k(
      {.heroinesOwned = 2, .canShowRewardVideo = false, .canLikeOnFacebook = false, .canRate = true}, 4);
  EXPECT_NEAR(rateOnly.Share(Decision::Rate), 0.10, 0.01);
  EXPECT_EQ(rateOnly.counts[static_cast<int>(Decision::Facebook)], 0);

  // Inputs that are not named keep their defaults, and with no kind of gift open the answer is
  // NoShow whatever the draw.
  const Tally none = Decide10k({.heroinesOwned = 2}, 5);
  EXPECT_EQ(none.counts[static_cast<int>(Decision::NoShow)], Draws);

  std::printf(
      "[ figures  ] video allowed: video %.4f; no video: social %.4f, review %.4f, none %.4f; "
      "review alone %.4f\n",
      video.Share(Decision::Video), pages.Share(Decision::Facebook), pages.Share(Decision::Rate),
      pages.Share(Decision::NoShow), rateOnly.Share(Decision::Rate));
}

class BonusContentTest : public ::testing::Test {
 protected:
  // The content is taken from the real scene, so its slots and its heroine list are those of the
  // game. A failed ASSERT here keeps the test body from running on a null pointer.
  void SetUp() override {
    game.Store(12);
    game.Start({.ads = tw::AdOutcome::Off});
    tw::GameObject* gift = tw::GameObject::Find("/CameraRig/Main/Bonus");
    ASSERT_NE(gift, nullptr);
    content = gift->GetComponent<Bonus>()->Content();
    ASSERT_NE(content, nullptr);
  }
  ServiceGame game;
  BonusContent* content = nullptr;
};

TEST_F(BonusContentTest, AnEggOnlyInVideoGiftsNeverOwnedNeverTheExtraHeroine) {
  tw::Random::Seed(7);
  const std::string extra = GameManager::ExtraHeroineId().value_or("");
  ASSERT_FALSE(extra.empty());
  const auto& giveable = content->GiveableHeroines();
  EXPECT_EQ(std::count(giveable.begin(), giveable.end(), extra), 0);
  // The extra heroine is the single one left out: the list plus one makes the full data set.
  EXPECT_EQ(giveable.size() + 1, DataManager::Instance()->HeroineDatas().size());
  const std::string owned = giveable.front();
  game.profile().RegisterHeroineCollected(owned);

  int eggs = 0;
  for (int i = 0; i < Draws; ++i) {
    // Even shows are video gifts and odd ones page gifts, 5000 of each.
    const bool video = i % 2 == 0;
    content->OnShow(video);
    int eggSlots = 0, values = 0;
    for (const auto& [at, value] : content->GetValues()) {
      ++values;
      if (value == BonusContent::BonusValue::Egg) ++eggSlots;
    }
    ASSERT_EQ(values, 6);
    const std::string& id = content->HeroineId();
    // The id and the slots must agree: a heroine id comes with exactly one egg, an empty id with
    // none.
    ASSERT_EQ(eggSlots, id.empty() ? 0 : 1);
    if (!id.empty()) {
      ++eggs;
      ASSERT_TRUE(video) << "an egg in a page gift";
      ASSERT_NE(id, owned);
      ASSERT_NE(id, extra);
    }
  }
  // Video gifts are half the shows; 20 % of them hold an egg.
  EXPECT_NEAR(static_cast<double>(eggs) / (Draws / 2), 0.2, 0.02);
  std::printf("[ figures  ] eggs in %d of %d video gifts (%.4f)\n", eggs, Draws / 2,
              static_cast<double>(eggs) / (Draws / 2));
}

// Owning every giveable heroine leaves no egg to hand out, so even video gifts must fill all six
// slots with essence.
TEST_F(BonusContentTest, WithEveryHeroineOwnedTheRareSlotsHoldThreesAndNines) {
  tw::Random::Seed(8);
  for (const std::string& id : content->GiveableHeroines()) game.profile().RegisterHeroineCollected(id);
  int threes = 0, nines = 0, ones = 0;
  for (int i = 0; i < 2000; ++i) {
    content->OnShow(true);
    EXPECT_TRUE(content->HeroineId().empty());
    const auto values = content->GetValues();
    for (size_t slot = 0; slot < values.size(); ++slot) {
      const BonusContent::BonusValue v = values[slot].second;
      ASSERT_NE(v, BonusContent::BonusValue::Egg);
      // Slots 0 to 3 hold a One or a Three, slots 4 and 5 a Three or a Nine.
      if (slot >= 4) {  // the rare slots come last
        ASSERT_NE(v, BonusContent::BonusValue::One);
        (v == BonusContent::BonusValue::Nine ? nines : threes)++;
      } else {
        ASSERT_NE(v, BonusContent::BonusValue::Nine);
        if (v == BonusContent::BonusValue::One) ++ones;
      }
    }
  }
  // 2000 shows with two rare slots make 4000 chances, of which about two thirds are Nines. Four
  // ordinary slots make 8000, of which half are Ones.
  EXPECT_NEAR(nines / 4000.0, 0.667, 0.03);
  EXPECT_NEAR(ones / 8000.0, 0.5, 0.03);
}

}  // namespace
}  // namespace tidewell::testing
