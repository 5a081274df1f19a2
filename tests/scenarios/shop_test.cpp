// The heroine shop as a player uses it: holding a finger on an egg pays essence into it, a
// release books what was sent, the last essence opens the egg, and a tap wears an open heroine.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/save/tag_store.h"
#include "engine/ui/text.h"
#include "game/audio/sound_effect.h"
#include "game/audio/sound_manager.h"
#include "game/player/heroine.h"
#include "game/player/heroine_data.h"
#include "game/progress/shop.h"
#include "game/progress/shop_slot.h"
#include "game/rewards/essence_tweener.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

// Heroine 4 in shop order; the 24 slots repeat the 15 heroines, so she also stands in slot 19.
constexpr const char* Jelly = "World2_Jelly";
constexpr int JellyPrice = 250;
constexpr int JellySlot = 4;
constexpr int JellyCopySlot = 19;
constexpr int HatchMission = 3;  // "Hatch an egg"

class ShopTest : public ScenarioTest {
 protected:
  Shop& shop() const { return *tw::GameObject::Find("/CameraRig/Shop")->GetComponent<Shop>(); }
  ShopSlot& Slot(int i) const { return *shop().Slots().at(static_cast<size_t>(i)); }

  void OpenShop() {
    Boot();
    StepSeconds(1.0f);
    const tw::Vec2 p = EssenceTweener::ScreenPointOf(*tw::GameObject::Find("/UI/Main/Buttons/Zuzuvazozu"));
    Touch(p, tw::InputEventType::Down);
    Step();
    Touch(p, tw::InputEventType::Up);
    ASSERT_TRUE(StepUntil([&] { return ui().InShop() && !ui().Sliding(); }, 60)) << "the shop never opened";
    Step();
  }
  /// Screen point of a slot, bottom-up as flights and the interface reckon it.
  tw::Vec2 PointOf(int slot) const { return EssenceTweener::ScreenPointOf(Slot(slot).gameObject()); }
  void Touch(tw::Vec2 p, tw::InputEventType type) {
    host().Input().Push(type, 0, p.x, static_cast<float>(tw::Screen::Height()) - p.y);
  }
  /// Holds a finger on a slot until nothing more leaves the balance and every flight has landed
  /// (or `frames` pass), calling `each` after every frame; then lifts it.
  void Hold(
      int slot, const std::function<void()>& each = [] {}, int frames = 60 * 6) {
    const tw::Vec2 p = PointOf(slot);
    Touch(p, tw::InputEventType::Down);
    for (int i = 0; i < frames; ++i) {
      Step();
      each();
    }
    Touch(p, tw::InputEventType::Up);
    Step();
  }
  std::string PriceText(int slot) const {
    tw::GameObject* price = Slot(slot).gameObject().FindChild("Egg/Price");
    return price ? std::string(price->GetComponent<tw::TextGraphic>()->GetText()) : "";
  }
  static bool Playing(const char* effect) {
    const orvel::audio::SoundEffect* sfx = SoundManager::Instance()->FindSoundEffect(effect);
    return sfx && sfx->Source() && sfx->Source()->IsPlaying();
  }
  int SavedRegister(const std::string& id) const {
    tw::TagStore store(testHost->dir.Path());
    const auto map = store.Read<std::map<std::string, std::int32_t>>(
        SaveGameManager::Identifier(SaveGameManager::HeroinesTag));
    if (!map) return -1;
    const auto it = map->find(id);
    return it == map->end() ? -1 : it->second;
  }
};

TEST_F(ShopTest, HoldingAnEggPaysTheWholeBalanceAndTheReleaseBooksItOnce) {
  Store({.bestLevel = 10, .essence = 40, .heroines = {{Jelly, 0}}});
  OpenShop();
  ASSERT_EQ(Slot(JellySlot).Heroine()->Id(), Jelly);
  EXPECT_EQ(PriceText(JellySlot), "0/250<sprite=0>");
  SaveGameManager& save = *SaveGameManager::Instance();
  const int savesBefore = save.Saves();
  int savesWhileHeld = 0;
  Hold(JellySlot, [&] { savesWhileHeld = save.Saves() - savesBefore; });
  EXPECT_EQ(savesWhileHeld, 0) << "a hold saves only when it ends";
  EXPECT_EQ(save.Saves() - savesBefore, 1);
  EXPECT_EQ(profile().Essence(), 0);
  EXPECT_EQ(profile().PaidForHeroine(Jelly), 40);
  EXPECT_EQ(PriceText(JellySlot), "40/250<sprite=0>");
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), 0);
  EXPECT_EQ(SavedRegister(Jelly), 40);
  // The other copy of the same heroine shows what reached her egg.
  EXPECT_EQ(Slot(JellyCopySlot).Paid(), 40);
}

TEST_F(ShopTest, TheRepeatedCopyOfAPartPaidHeroinePaysOnlyWhatIsMissingAndHatchesOnce) {
  Store({.bestLevel = 10,
         .essence = 100,
         .missionIndex = HatchMission,
         .heroines = {{Jelly, JellyPrice - 10}}});
  OpenShop();
  ASSERT_EQ(Slot(JellyCopySlot).Heroine()->Id(), Jelly);
  int unlocks = 0;
  profile().On_HeroineUnlocked.Add([&](const std::string& id) { unlocks += id == Jelly; });
  int maxRegister = 0;
  bool fanfare = false;
  Hold(JellyCopySlot, [&] {
    const int r = profile().PaidForHeroine(Jelly);
    if (r < GameManager::OpenedValue) maxRegister = std::max(maxRegister, r);
    fanfare = fanfare || Playing("heroine_unlock");
  });
  EXPECT_TRUE(fanfare) << "the hatch is heard";
  EXPECT_LE(maxRegister, JellyPrice);
  EXPECT_EQ(profile().Essence(), 90) << "only the missing ten leave the balance";
  EXPECT_EQ(profile().PaidForHeroine(Jelly), GameManager::OpenedValue);
  EXPECT_EQ(unlocks, 1);
  // The first copy is open too now: holding it takes nothing.
  Hold(
      JellySlot, [] {}, 60);
  EXPECT_EQ(profile().Essence(), 90);
  EXPECT_EQ(unlocks, 1);
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), 90);
  EXPECT_EQ(SavedRegister(Jelly), GameManager::OpenedValue);
  // Back from the shop, the "hatch an egg" mission is evaluated at once and pays its fifty.
  BackKey();
  ASSERT_TRUE(StepUntil([&] {
    return MissionManager::Instance()->GetCurrentMissionNumber() == HatchMission + 2;
  })) << "the hatch was not counted";
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame && game().InputAllowed(); }));
  EXPECT_EQ(MissionManager::Instance()->GetCurrentMissionNumber(), HatchMission + 2);
  EXPECT_EQ(profile().Essence(), 90 + 50);
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), 90 + 50);
}

TEST_F(ShopTest, AHoldCutOffByLeavingTheShopBooksWhatLeftTheBalance) {
  Store({.bestLevel = 10, .essence = 200, .heroines = {{Jelly, 0}}});
  OpenShop();
  const tw::Vec2 p = PointOf(JellySlot);
  Touch(p, tw::InputEventType::Down);
  StepSeconds(0.5f);
  BackKey();  // the finger is still down
  ASSERT_TRUE(StepUntil([&] { return !ui().InShop() && !ui().Sliding(); }, 90));
  StepSeconds(1.5f);  // every flight lands
  // Booked and saved while the finger is still down: a game killed now loses nothing.
  const int spent = 200 - profile().Essence();
  EXPECT_GT(spent, 0);
  EXPECT_EQ(profile().PaidForHeroine(Jelly), spent);
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), profile().Essence());
  EXPECT_EQ(SavedRegister(Jelly), spent);
  Touch(p, tw::InputEventType::Up);
  Step();
  EXPECT_EQ(profile().PaidForHeroine(Jelly), spent) << "the late release books nothing twice";
  EXPECT_EQ(profile().Essence(), 200 - spent);
}

TEST_F(ShopTest, TappingAnOpenHeroineWearsHerAndSavesTheChoice) {
  Store({.bestLevel = 10, .heroines = {{Jelly, GameManager::OpenedValue}}});
  OpenShop();
  EXPECT_TRUE(SoundManager::Instance()->FindSoundEffect("ui_button")->Source()) << "the button was heard";
  const Heroine* before = squid().GetHeroine();
  const tw::Vec2 p = PointOf(JellySlot);
  Touch(p, tw::InputEventType::Down);
  Step();
  Touch(p, tw::InputEventType::Up);
  Step();
  EXPECT_EQ(profile().CurrentHeroine(), Jelly);
  tw::TagStore store(testHost->dir.Path());
  EXPECT_EQ(
      store.Read<std::string>(SaveGameManager::Identifier(SaveGameManager::CurrentHeroineTag)).value_or(""),
      Jelly);
  ASSERT_TRUE(StepUntil([&] { return !ui().InShop() && !ui().Sliding(); }, 90)) << "wearing leaves the shop";
  ASSERT_NE(squid().GetHeroine(), nullptr);
  EXPECT_NE(squid().GetHeroine(), before);
  EXPECT_NE(squid().GetHeroine()->gameObject().Name().find("Jelly"), std::string::npos)
      << squid().GetHeroine()->gameObject().Name();
}

}  // namespace
}  // namespace tidewell::testing
