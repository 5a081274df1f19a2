// The player profile's rules: records and when they save, the registers, offers and thresholds.
#include "game/progress/game_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/services/network_time_manager.h"
#include "tests/game/progress/save_profile_fixture.h"
#include "tests/game/services/network_time_responder.h"

namespace tidewell::testing {
namespace {

using Register = GameManager::Register;

// Checks the player profile through its public calls, its events, the save file on disk and the
// analytics events it sends. The fixture starts a profile and subscribes to three of its events,
// so a test can count what was announced. Whether a call saved is read from the existence of the
// save file, so tests delete that file before a step whose saving they want to observe. Prices,
// network time and the profile's restart are set up by the tests that need them.
class GameManagerTest : public SaveProfileTest {
 protected:
  void SetUp() override {
    SaveProfileTest::SetUp();
    Start();
    Profile().On_HeroineChanged.Add([this] { ++heroineChanged_; });
    Profile().On_HeroineUnlocked.Add([this](const std::string& id) { unlocked_.push_back(id); });
    Profile().OnNewHighscorePoints.Add([this] { ++newHighscores_; });
  }
  // This tells only that some save has happened since the last ForgetSave, not which call made it.
  bool Saved() const { return std::filesystem::exists(SaveFile()); }
  void ForgetSave() { std::filesystem::remove(SaveFile()); }
  // Sets the best level record by a run that ended on level record - 1, then forgets that save.
  void SetRecord(int record) {
    // The record is one above the level a run ended on, so SetRecord(20) registers level 19.
    // Points stay at 0 to leave the points record alone.
    Profile().RegisterScore(record - 1, 0, 0);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(Profile().HighScoreLevel(), record);
    ForgetSave();
  }

  int heroineChanged_ = 0;
  std::vector<std::string> unlocked_;
  int newHighscores_ = 0;
};

TEST_F(GameManagerTest, ANewProfileOwnsTheTwoFixedHeroinesAndOffersNothing) {
  // 9999999 is the paid value that marks a heroine as opened; RegisterHeroineOpened writes the
  // same number.
  EXPECT_EQ(Profile().Heroines(), (Register{{"World1_Pearl", 9999999}, {"World1_Starter", 9999999}}));
  EXPECT_EQ(GameManager::ExtraHeroineId(), "World1_Pearl");
  EXPECT_FALSE(Profile().ShowMissions());
  EXPECT_FALSE(Profile().CanRate());
  EXPECT_FALSE(Profile().CanLikeOnFacebook());
  EXPECT_EQ(Profile().EssencePrMission(), 50);
  EXPECT_EQ(Profile().HighScoreToRate(), 25);
  EXPECT_EQ(Profile().HighScoreToFacebook(), 20);
}

TEST_F(GameManagerTest, RegisterScoreSavesOnlyOnARecord) {
  struct Case {
    int level, newgameplus, points;
    bool saved, event;
    int record, best;
  };
  // The profile before each case: best level record 10, best points 100.
  const Case cases[] = {
      {9, 0, 100, false, false, 10, 100},  // both equal: no record
      {3, 0, 99, false, false, 10, 100},   // both worse
      {10, 0, 100, true, false, 11, 100},  // a better level alone saves without the event
      {5, 0, 101, true, true, 10, 101},    // better points alone
      {12, 0, 150, true, true, 13, 150},   // both
      {100, 1, 0, true, false, 100, 100},  // the surface of the first loop records 100
      {-2, 1, 0, true, false, 100, 100},   // re-entry after the surface counts as level 99
      {-2, 0, 0, false, false, 10, 100},   // tutorial level counts as -1
      {37, 2, 0, true, false, 238, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.level << ", " << c.newgameplus << ", " << c.points);
    // The file goes before the restart, so the new profile does not begin with the records of the
    // previous case.
    ForgetSave();
    Restart();
    // The subscription is made again because the restart leaves the one from SetUp behind.
    Profile().OnNewHighscorePoints.Add([this] { ++newHighscores_; });
    // Ending on level 9 with 100 points gives the baseline of record 10 and best 100. It saves and
    // raises the event itself, so the file and the count are cleared before the call under test.
    Profile().RegisterScore(9, 0, 100);
    ForgetSave();
    newHighscores_ = 0;

    // Loops add 100 levels each: level 37 with new game plus 2 gives 2 * 100 + 37 + 1 = 238.
    Profile().RegisterScore(c.level, c.newgameplus, c.points);
    EXPECT_EQ(Saved(), c.saved);
    EXPECT_EQ(newHighscores_, c.event ? 1 : 0);
    EXPECT_EQ(Profile().HighScoreLevel(), c.record);
    EXPECT_EQ(Profile().HighScorePoint(), c.best);
    if (c.saved) {
      // A second store opened on the same folder shows what reached the disk, not just what the
      // profile holds in memory.
      tw::TagStore file(folder_.Path());
      EXPECT_EQ(file.Read<std::int32_t>(Id("high_score_level")), c.record);
      EXPECT_EQ(file.Read<std::int32_t>(Id("high_score_points")), c.best);
    }
  }
}

TEST_F(GameManagerTest, TheHeroineRegisterFollowsCollectPayOpenAndUse) {
  Profile().RegisterPaymentForHeroine("World2_Eel", 30);  // no entry: ignored
  Profile().RegisterHeroineOpened("World2_Eel");          // never collected: nothing
  EXPECT_FALSE(Profile().IsHeroineEggCollected("World2_Eel"));
  EXPECT_EQ(Profile().PaidForHeroine("World2_Eel"), 0);

  Profile().RegisterHeroineCollected("World2_Eel");
  Profile().RegisterPaymentForHeroine("World2_Eel", 30);
  // Payments add up: 30 + 12 = 42. The 30 offered before the egg was collected is not in the sum.
  Profile().RegisterPaymentForHeroine("World2_Eel", 12);
  Profile().RegisterHeroineCollected("World2_Eel");  // keeps the payments, reports nothing
  EXPECT_TRUE(Profile().IsHeroineEggCollected("World2_Eel"));
  EXPECT_EQ(Profile().PaidForHeroine("World2_Eel"), 42);
  EXPECT_FALSE(Saved()) << "collecting and paying leave the save to the caller";
  EXPECT_TRUE(unlocked_.empty());

  Profile().RegisterHeroineOpened("World2_Eel");
  // Opening replaces the 42 paid so far with the opened mark.
  EXPECT_EQ(Profile().PaidForHeroine("World2_Eel"), 9999999);
  EXPECT_EQ(unlocked_, std::vector<std::string>{"World2_Eel"});
  EXPECT_TRUE(Saved());
  ForgetSave();
  Profile().RegisterHeroineOpened("World2_Eel");  // already open: no event, no save
  // The starter heroine is open from the beginning, so this has to be as silent as opening the eel
  // again.
  Profile().RegisterHeroineOpened("World1_Starter");
  EXPECT_EQ(unlocked_.size(), 1u);
  EXPECT_FALSE(Saved());

  // Wearing saves first and tells the listeners after.
  bool savedWhenTold = false;
  // The file is read inside the listener, because a check after the call could not tell whether
  // the save came before or after the event.
  Profile().On_HeroineChanged.Add([&] {
    tw::TagStore file(folder_.Path());
    savedWhenTold = file.Read<std::string>(Id("current_heroine")) == "World2_Eel";
  });
  Profile().RegisterHeroineUsed("World2_Eel");
  EXPECT_EQ(Profile().CurrentHeroine(), "World2_Eel");
  EXPECT_EQ(heroineChanged_, 1);
  EXPECT_TRUE(savedWhenTold);

  // One event for finding and one for opening, although both calls were made more than once.
  EXPECT_EQ(analytics_.events,
            (std::vector<RecordingAnalytics::Event>{IdEvent("heroine_found", "World2_Eel"),
                                                    IdEvent("heroine_open", "World2_Eel")}));
}

TEST_F(GameManagerTest, TheShortcutRegisterReportsAndSavesEachOpening) {
  Profile().RegisterShortcutOpened("world4");  // never collected: nothing
  Profile().RegisterPaymentForShortcut("world4", 5);
  EXPECT_FALSE(Profile().IsShortcutCollected("world4"));
  EXPECT_FALSE(Saved());

  Profile().RegisterShortcutCollected("world2");
  // The second collection adds no event: the list at the end holds a single "shortcut_found".
  Profile().RegisterShortcutCollected("world2");
  Profile().RegisterPaymentForShortcut("world2", 80);
  EXPECT_EQ(Profile().PaidForShortcut("world2"), 80);
  EXPECT_FALSE(Saved());
  Profile().RegisterShortcutOpened("world2");
  EXPECT_EQ(Profile().PaidForShortcut("world2"), 9999999);
  EXPECT_TRUE(Saved());
  ForgetSave();
  // Heroines behave differently here: opening one again neither reports nor saves.
  Profile().RegisterShortcutOpened("world2");  // repeated: reported and saved again
  EXPECT_TRUE(Saved());
  EXPECT_EQ(analytics_.events, (std::vector<RecordingAnalytics::Event>{IdEvent("shortcut_found", "world2"),
                                                                       IdEvent("shortcut_open", "world2"),
                                                                       IdEvent("shortcut_open", "world2")}));
}

TEST_F(GameManagerTest, AShortcutIsInOpeningWhileItsPaidValueIsBelowItsPrice) {
  // The lookup is set on the class, not on one profile, and returns nullopt for an id without a
  // price.
  GameManager::SetShortcutPriceLookup([](const std::string& id) -> std::optional<std::int32_t> {
    if (id == "world2") return 300;
    if (id == "world3") return 500;
    return std::nullopt;
  });
  EXPECT_FALSE(Profile().OpeningAnyShortcut());
  EXPECT_EQ(Profile().ShortcutInOpening(), std::nullopt);

  Profile().RegisterShortcutCollected("world2");
  // Opening sets the paid value to 9999999, far above the price of 300, so the shortcut is no
  // longer below its price.
  Profile().RegisterShortcutOpened("world2");
  EXPECT_FALSE(Profile().OpeningAnyShortcut()) << "opened shortcuts never count";

  Profile().RegisterShortcutCollected("world3");
  // 499 of 500 is still below the price; the single essence paid next makes them equal, which ends
  // the opening phase.
  Profile().RegisterPaymentForShortcut("world3", 499);
  EXPECT_TRUE(Profile().OpeningAnyShortcut());
  EXPECT_EQ(Profile().ShortcutInOpening(), "world3");
  Profile().RegisterPaymentForShortcut("world3", 1);
  EXPECT_FALSE(Profile().OpeningAnyShortcut()) << "fully paid, waiting to be opened";

  Profile().RegisterShortcutCollected("world9");
  EXPECT_FALSE(Profile().OpeningAnyShortcut()) << "an id without a price is never in opening";

  // Without the catalogue a collected shortcut is in opening until it is opened.
  GameManager::SetShortcutPriceLookup(nullptr);
  // With no prices to compare, the 500 already paid no longer matters. "world9" is collected and
  // unopened too, yet "world3" is the one returned.
  EXPECT_EQ(Profile().ShortcutInOpening(), "world3");
}

TEST_F(GameManagerTest, EssenceAddsUpWithoutSavingAndNeverWraps) {
  Profile().AddToEssence(5);
  Profile().AddToEssence(-2);
  EXPECT_EQ(Profile().Essence(), 3);
  EXPECT_FALSE(Saved());
  // 3 + 2147483647 does not fit in 32 bits, so the sum stops at the largest value instead of
  // turning negative.
  Profile().AddToEssence(2147483647);
  EXPECT_EQ(Profile().Essence(), 2147483647);
}

TEST_F(GameManagerTest, OffersAndMissionsOpenAtTheirThresholds) {
  struct Case {
    int record;
    bool missions, rate, facebook;
  };
  // The rows sit on both sides of each threshold: missions open at a record of 6, Facebook at 20
  // and rating at 25.
  const Case cases[] = {
      {5, false, false, false}, {6, true, false, false}, {19, true, false, false},
      {20, true, false, true},  {24, true, false, true}, {25, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    ForgetSave();
    Restart();
    SetRecord(c.record);
    EXPECT_EQ(Profile().ShowMissions(), c.missions);
    EXPECT_EQ(Profile().CanRate(), c.rate);
    EXPECT_EQ(Profile().CanLikeOnFacebook(), c.facebook);
  }
  // The profile still has the record of 25 from the last row, where both offers are open, so only
  // the press can close them.
  Profile().RegisterRateGamePressed();
  EXPECT_FALSE(Profile().CanRate());
  EXPECT_TRUE(Saved());
  ForgetSave();
  Profile().RegisterFacebookPressed();
  EXPECT_FALSE(Profile().CanLikeOnFacebook());
  EXPECT_TRUE(Saved());
}

TEST_F(GameManagerTest, AGiftWithoutANetworkTimeChangesAndSavesNothing) {
  Profile().RegisterGiftGiven();                                        // no clock service at all
  // The service exists now but no frame has run, so it has no time to give. The gift must leave
  // the default time in place in both situations.
  tw::GameObject::Create("Clock")->AddComponent<NetworkTimeManager>();  // never fetched
  Profile().RegisterGiftGiven();
  EXPECT_EQ(Profile().LastGiftTime(), GameManager::DefaultLastGiftTime());
  EXPECT_FALSE(Saved());
}

TEST_F(GameManagerTest, AGiftStampsTheNetworkTimeInUtcAndSaves) {
  constexpr uint32_t Jan2024 = 3913056000u;  // 2024-01-01T00:00:00 UTC in NTP seconds
  sntp_test::SntpResponder server({.reply = sntp_test::MakeSntpAnswer(Jan2024, 0)});
  // The override has to be in place before the component is created, so that its query goes to the
  // local responder.
  NetworkTimeManager::OverrideTimeServer(server.Server());
  const NetworkTimeManager* clock = tw::GameObject::Create("Clock")->AddComponent<NetworkTimeManager>();
  // The answer comes on the query's own thread and is taken over by a later frame.
  for (int i = 0; i < 2000 && (i == 0 || clock->IsFetching()); ++i) {
    runtime_.Frame(Frame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The override is removed before the ASSERT, since a failure there would leave the test early
  // and pass the override on to later tests.
  NetworkTimeManager::OverrideTimeServer(std::nullopt);
  ASSERT_TRUE(clock->IsTimeFetched());

  Profile().RegisterGiftGiven();
  const tw::DateTime given = Profile().LastGiftTime();
  EXPECT_EQ(given.Kind(), tw::DateTimeKind::Utc);
  // The clock runs on after the answer, so the stamp is checked against a window of 60 seconds
  // from the served time instead of an exact value.
  EXPECT_GE(given, NtpTimestampToDateTime(Jan2024, 0));
  EXPECT_LT(given, NtpTimestampToDateTime(Jan2024 + 60, 0));
  tw::TagStore file(folder_.Path());
  EXPECT_EQ(file.Read<tw::DateTime>(Id("lastgift")), given);
}

}  // namespace
}  // namespace tidewell::testing
