// The warp egg in the pre-game: holding it pays the main balance into the shortcut in opening
// until it opens; a hold cut off by the egg going away is booked, never lost.
#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/save/tag_store.h"
#include "engine/ui/text.h"
#include "game/audio/sound_effect.h"
#include "game/audio/sound_manager.h"
#include "game/progress/warp_egg.h"
#include "game/rewards/essence_tweener.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

// Each test stores a profile, boots the game and drives the egg with pointer events while stepping
// game time. Essence that leaves the balance must turn up as the amount paid into the shortcut.
// The paying tests check this in the live profile and again in the saved data, so a payment held
// only in memory fails them.
constexpr const char* World2 = "world2";
// Has to agree with the game's own price: the first test stores 250 - 60 = 190 as already paid and
// expects exactly 60 to be taken.
constexpr int World2Price = 250;

class WarpEggTest : public ScenarioTest {
 protected:
  static WarpEgg& Egg() { return *tw::GameObject::Find("/CameraRig/Main/WarpEgg")->GetComponent<WarpEgg>(); }
  static bool EggShown() { return Egg().gameObject().ActiveInHierarchy(); }

  /// A short run into the first bar, then back to the pre-game where the egg is offered.
  void DieAndComeBack() {
    // A failed ASSERT here leaves only this helper, so callers assert EggShown() themselves before
    // going on.
    StartRun();
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    PlaceUnder(*line, Hole(*line)[0].x - 0.6f);
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 60));
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame && game().InputAllowed(); }));
    StepSeconds(0.3f);  // the egg grows in
  }
  void Touch(tw::InputEventType type) {
    const tw::Vec2 p = EssenceTweener::ScreenPointOf(Egg().gameObject());
    // Input counts y from the opposite edge: on a 960-high screen, a point at y 200 is pushed as
    // 760.
    host().Input().Push(type, 0, p.x, static_cast<float>(tw::Screen::Height()) - p.y);
  }
  // Gives -1 when the map can't be read or lacks the id, which keeps both apart from a saved 0,
  // where nothing is paid yet.
  int SavedShortcut(const std::string& id) const {
    tw::TagStore store(testHost->dir.Path());
    const auto map = store.Read<std::map<std::string, std::int32_t>>(
        SaveGameManager::Identifier(SaveGameManager::ShortcutsTag));
    if (!map) return -1;
    const auto it = map->find(id);
    return it == map->end() ? -1 : it->second;
  }
  static bool OpenSoundPlaying() {
    const orvel::audio::SoundEffect* sfx = SoundManager::Instance()->FindSoundEffect("warpegg_open");
    return sfx && sfx->Source() && sfx->Source()->IsPlaying();
  }
};

TEST_F(WarpEggTest, HoldingPaysWhatIsMissingAndOpensTheShortcut) {
  Store({.bestLevel = 10, .essence = 100, .missionIndex = 100, .shortcuts = {{World2, World2Price - 60}}});
  Boot();
  StepSeconds(0.3f);
  ASSERT_TRUE(EggShown()) << "offered when the game starts";
  EXPECT_EQ(Egg().Id(), World2);
  EXPECT_TRUE(ui().ShowsWarpEggOrBonus());
  EXPECT_FALSE(OpenSoundPlaying());
  const int before = profile().Essence();
  Touch(tw::InputEventType::Down);
  // Once open, the entry holds OpenedValue in place of a running sum, so the wait compares with
  // that and not with the price.
  ASSERT_TRUE(StepUntil([&] { return profile().PaidForShortcut(World2) == GameManager::OpenedValue; }))
      << "paid " << profile().PaidForShortcut(World2);
  EXPECT_TRUE(OpenSoundPlaying());
  Touch(tw::InputEventType::Up);
  StepSeconds(2.0f);
  EXPECT_EQ(profile().Essence(), before - 60);
  EXPECT_EQ(SavedShortcut(World2), GameManager::OpenedValue);
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), before - 60);
  EXPECT_FALSE(EggShown()) << "the opening clip ends by hiding the egg";
  EXPECT_FALSE(Egg().ShowIfActive()) << "no shortcut is in opening any more";
}

TEST_F(WarpEggTest, ASecondOfferWhileShownIsRefused) {
  Store({.bestLevel = 10, .essence = 5, .missionIndex = 100, .shortcuts = {{World2, 0}}});
  Boot();
  DieAndComeBack();
  ASSERT_TRUE(EggShown()) << "offered again after a game over";
  EXPECT_FALSE(Egg().ShowIfActive());
}

TEST_F(WarpEggTest, AHoldCutOffByTheEggGoingAwayIsBookedAndSaved) {
  // 200 essence can't cover the price of 250, so the entry stays a plain sum that can be compared
  // with what was spent.
  Store({.bestLevel = 10, .essence = 200, .missionIndex = 100, .shortcuts = {{World2, 0}}});
  Boot();
  DieAndComeBack();
  ASSERT_TRUE(EggShown());
  Touch(tw::InputEventType::Down);
  StepSeconds(0.4f);
  Egg().Hide();  // the finger is still down
  StepSeconds(1.5f);
  const int spent = 200 - profile().Essence();
  EXPECT_GT(spent, 0);
  EXPECT_EQ(profile().PaidForShortcut(World2), spent);
  EXPECT_EQ(SavedShortcut(World2), spent);
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), 200 - spent);
  // The late release must not book the same hold a second time.
  Touch(tw::InputEventType::Up);
  Step();
  EXPECT_EQ(profile().PaidForShortcut(World2), spent);
}

}  // namespace
}  // namespace tidewell::testing
