// The screens a player sees through runs: the layouts, the score panels, the shop slide, the
// options and the sound toggle, and the notice of a save that failed.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/progress/mission.h"
#include "game/rewards/essence_tweener.h"
#include "game/services/game_service_manager.h"
#include "game/ui/main_end_score.h"
#include "game/ui/main_high_score.h"
#include "game/ui/main_shop_btn.h"
#include "game/ui/options_controls.h"
#include "game/ui/save_notice.h"
#include "game/ui/ui_missions.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

// Drives the booted game as a player would: a test stores a profile, boots, taps controls found by
// their scene path or plays a run, then reads the screen through the same paths. The helpers
// advance the game themselves, so checks after a Tap or a death see frames that have already run.
// Order matters throughout: the profile must be in the save folder before Boot, and the pre-game
// must accept input again before the next StartRun.
class ScreenFlowTest : public ScenarioTest {
 protected:
  // Finds switched-off objects too, which the ActiveSelf checks rely on. A missing path is
  // recorded with its name, but the null still goes back to the caller, and most callers
  // dereference it at once.
  static tw::GameObject* At(const char* path) {
    tw::GameObject* g = tw::GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  static std::string Text(const char* path) { return At(path)->GetComponent<tw::TextGraphic>()->GetText(); }
  static UiMissions& Missions() {
    return *At("/UI/Main/MissionsAnimator/Missions")->GetComponent<UiMissions>();
  }
  /// A finger taps the middle of a control of the interface.
  void Tap(const char* path) {
    const tw::Vec2 p = EssenceTweener::ScreenPointOf(*At(path));
    // ScreenPointOf measures y from the bottom edge. On a screen 960 high, a control 200 up is
    // pressed at input y 760.
    const float y = static_cast<float>(tw::Screen::Height()) - p.y;  // input pixels run top-down
    // Down and Up go into separate frames, so the control sees a press and then a release. A tap
    // therefore costs two frames.
    host().Input().Push(tw::InputEventType::Down, 0, p.x, y);
    Step();
    host().Input().Push(tw::InputEventType::Up, 0, p.x, y);
    Step();
  }
  /// Two breaks (15 points), then into the next bar.
  void ScoreFifteenAndDie() {
    ASSERT_TRUE(BreakNextAt(0));
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    // The line is looked up after the first break because the offset depends on its own hole: half
    // the hole's width less two radii. With a hole 3 wide and a radius of 0.3 that is 1.5 - 0.6 =
    // 0.9 right of the middle.
    ASSERT_TRUE(BreakNextAt(StandardDx(*line)));
    DieOnNextLine();
  }
  void DieOnNextLine() {
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    // Hole()[0] is the left end, so 0.6 further left is under solid bar: a hole starting at x = -1
    // puts the creature at -1.6. It starts just below the bar, so 30 frames are enough to hit it.
    PlaceUnder(*line, Hole(*line)[0].x - 0.6f);
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 30));
  }
  void BackToPreGame() {
    // The state alone is not enough: the game can be in PreGame with input switched off, as it is
    // while the shop is open.
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame && game().InputAllowed(); }));
  }
};

TEST_F(ScreenFlowTest, AReturningPlayersRunsThroughEveryScreen) {
  // Level 12 is past the 6 that skips the tutorial, so the mission panel shows from the start.
  Store({.bestLevel = 12, .bestPoints = 5});
  Boot();
  EXPECT_EQ(ui().ScreenState(), "ui_main");
  EXPECT_TRUE(Missions().InState("ui_missions_idle"));
  EXPECT_TRUE(ui().MissionIsOn());
  EXPECT_TRUE(At("/UI/Main/Buttons")->ActiveInHierarchy());

  StartRun();
  EXPECT_EQ(ui().ScreenState(), "ui_game");
  EXPECT_TRUE(Missions().InState("ui_missions_hidden"));
  EXPECT_FALSE(ui().MissionIsOn());
  // The screen state changes with the start of the run, but the menu object is only checked after
  // half a second, once it has had time to go.
  StepSeconds(0.5f);
  EXPECT_FALSE(At("/UI/Main")->ActiveSelf()) << "no menu within reach during a run";
  EXPECT_TRUE(At("/UI/Ingame")->ActiveSelf());

  // The first run after start beats the best of 5: both panels show the badge, with the level.
  ScoreFifteenAndDie();
  EXPECT_EQ(ui().ScreenState(), "ui_gameover");
  Step();
  EXPECT_TRUE(At("/UI/Main/ScoreEnd")->ActiveSelf());
  EXPECT_FALSE(At("/UI/Main/Title")->ActiveSelf());
  EXPECT_EQ(Text("/UI/Main/ScoreEnd/Points"), "15");
  EXPECT_EQ(Text("/UI/Main/ScoreEnd/Level"), "$1-2");
  EXPECT_TRUE(At("/UI/Main/ScoreEnd/NewBest")->ActiveSelf());
  EXPECT_TRUE(At("/UI/Main/ScoreHigh/NewBest")->ActiveSelf());
  EXPECT_FALSE(At("/UI/Main/ScoreHigh/Crown")->ActiveSelf());
  EXPECT_EQ(Text("/UI/Main/ScoreHigh/Text"), "15");

  // The mission panel counts, then the pre-game: the card stays up over the buttons.
  ASSERT_TRUE(StepUntil([&] { return ui().MissionIsOn(); }));
  BackToPreGame();
  EXPECT_TRUE(Missions().InState("ui_missions_idle"));
  EXPECT_EQ(ui().ScreenState(), "ui_gameover");

  // A worse run: no badge, the crown back, the best kept.
  StartRun();
  // Dying on the first bar scores 0, which must not replace the 15 from the run before.
  DieOnNextLine();
  Step();
  EXPECT_EQ(Text("/UI/Main/ScoreEnd/Points"), "0");
  EXPECT_EQ(Text("/UI/Main/ScoreEnd/Level"), "") << "no line broken";
  EXPECT_FALSE(At("/UI/Main/ScoreEnd/NewBest")->ActiveSelf());
  EXPECT_FALSE(At("/UI/Main/ScoreHigh/NewBest")->ActiveSelf());
  EXPECT_TRUE(At("/UI/Main/ScoreHigh/Crown")->ActiveSelf());
  EXPECT_EQ(Text("/UI/Main/ScoreHigh/Text"), "15");
}

TEST_F(ScreenFlowTest, ANewPlayerSeesNoMissionPanel) {
  // Without a Store there is no saved profile, which is what makes this a new player.
  Boot();
  EXPECT_FALSE(ui().MissionIsOn());
  EXPECT_TRUE(Missions().InState("ui_missions_hidden"));
}

TEST_F(ScreenFlowTest, TheShopSlidesTheViewAsideAndBack) {
  // Restart must come before Store: it replaces the host and its save folder, so a profile written
  // earlier would be lost. The analytics file is switched on because the test reads it below.
  Restart(1, /*analyticsFile=*/true);
  Store({.bestLevel = 12});
  Boot();
  StepSeconds(1.0f);
  // The width of the view in world units: orthographic size is half the height, times the aspect
  // gives half the width. Size 5 at 540 x 960 gives 2 * 0.5625 * 5 = 5.625. The shop lies exactly
  // this far to the right.
  const float v = 2 * camera().camera()->Aspect() * camera().TutorialOrthgraphicSize();
  const float startX = camera().transform().LocalPosition().x;

  Tap("/UI/Main/Buttons/Zuzuvazozu");
  EXPECT_TRUE(ui().InShop());
  EXPECT_FALSE(game().InputAllowed());
  ui().GoToShopFromGame();  // a second slide while one runs changes nothing
  StepSeconds(0.5f);
  EXPECT_NEAR(camera().transform().LocalPosition().x, startX + v, 1e-3f);
  EXPECT_FALSE(ui().Sliding());
  EXPECT_FALSE(game().InputAllowed());
  EXPECT_NEAR(tw::GameObject::Find("/CameraRig/Shop")->transform().LocalPosition().x, 0, 1e-4f);
  EXPECT_TRUE(At("/UI/Zuzuvazozu")->ActiveSelf());
  std::ifstream events(testHost->dir.Path() / "analytics.jsonl");
  std::stringstream lines;
  lines << events.rdbuf();
  EXPECT_NE(lines.str().find("soft_currency"), std::string::npos) << lines.str();

  // A touch in the shop does not start a run.
  Press();
  // Near the creature, a returning player's touch starts a run within a frame, so three frames
  // without a start show that the touch was refused.
  Step(3);
  Lift();
  EXPECT_EQ(game().state(), Game::State::PreGame);

  Tap("/UI/Zuzuvazozu/Back");
  StepSeconds(0.5f);
  // The camera follows on x again by now, so its place is compared with its offset, and less
  // tightly than after the slide out.
  EXPECT_NEAR(camera().transform().LocalPosition().x, camera().OffsetX(), 0.05f);
  EXPECT_TRUE(game().InputAllowed());
  EXPECT_FALSE(ui().InShop());
  EXPECT_FALSE(At("/UI/Zuzuvazozu")->ActiveSelf());
  EXPECT_TRUE(camera().FollowsOnX());
  StartRun();
  EXPECT_EQ(game().state(), Game::State::Ingame);
}

TEST_F(ScreenFlowTest, BackFromTheShopAHatchingMissionIsCountedBeforeInputReturns) {
  Store({.bestLevel = 12, .missionIndex = 3});
  Boot();
  // The index depends on the order of the mission pack. If that order changes, the test stops here
  // instead of failing later for an unclear reason.
  ASSERT_EQ(MissionManager::Instance()->GetCurrentMissionParameter(), Mission::Parameter::EggHatched);
  StepSeconds(1.0f);
  const int finishes = Missions().Finishes();
  const int mission = MissionManager::Instance()->GetCurrentMissionNumber();
  const int essence = profile().Essence();
  Tap("/UI/Main/Buttons/Zuzuvazozu");
  StepSeconds(0.6f);
  // The report must come while the shop is open, so that the count is still waiting when the
  // player goes back.
  MissionManager::Instance()->Report(Mission::Parameter::EggHatched, 1);  // an egg hatched in the shop
  Tap("/UI/Zuzuvazozu/Back");
  // Leaving the shop and getting input back are two separate moments; the checks between them look
  // at the gap.
  ASSERT_TRUE(StepUntil([&] { return !ui().InShop(); }, 60));
  EXPECT_TRUE(camera().FollowsOnX());
  EXPECT_FALSE(game().InputAllowed()) << "the mission panel counts the hatch first";
  ASSERT_TRUE(StepUntil([&] { return game().InputAllowed(); }));
  EXPECT_EQ(Missions().Finishes(), finishes + 1);
  EXPECT_EQ(MissionManager::Instance()->GetCurrentMissionNumber(), mission + 1);
  // The reward may arrive after input returns, so it is waited for. The comparison is exact, so
  // paying a different amount runs out of frames and fails.
  ASSERT_TRUE(StepUntil([&] { return profile().Essence() == essence + 50; }));
  EXPECT_EQ(game().state(), Game::State::PreGame);
  StartRun();
}

TEST_F(ScreenFlowTest, AtGameOverTheShopIsRefusedButItsBadgeClears) {
  Store({.bestLevel = 12});
  Boot();
  auto* button = At("/UI/Main/Buttons/Zuzuvazozu")->GetComponent<MainShopBtn>();
  EXPECT_FALSE(button->BadgeShown());
  StartRun();
  profile().RegisterHeroineCollected("World2_Eel");
  profile().RegisterHeroineCollected("World3_Ray");
  DieOnNextLine();
  Step();
  EXPECT_TRUE(button->BadgeShown());
  EXPECT_EQ(Text("/UI/Main/Buttons/Zuzuvazozu/Number"), "2");
  const float x = camera().transform().LocalPosition().x;
  Tap("/UI/Main/Buttons/Zuzuvazozu");
  EXPECT_FALSE(ui().InShop());
  EXPECT_FALSE(button->BadgeShown());
  // Longer than the half second in which the shop slide completes, so an accepted tap would have
  // moved the camera by now.
  StepSeconds(0.6f);
  EXPECT_NEAR(camera().transform().LocalPosition().x, x, 1e-4f);
  // The same count does not bring the badge back; a new heroine does, counting from the click.
  StepSeconds(0.5f);
  EXPECT_FALSE(button->BadgeShown());
  profile().RegisterHeroineCollected("World4_Crab");
  Step();
  EXPECT_TRUE(button->BadgeShown());
  // Three heroines are new since boot, but the click already accounted for two: 3 - 2 = 1.
  EXPECT_EQ(Text("/UI/Main/Buttons/Zuzuvazozu/Number"), "1");
}

TEST_F(ScreenFlowTest, TheSoundToggleSavesOnlyWhenChangedAndIsRememberedAfterARestart) {
  Store({.bestLevel = 12});
  Boot();
  StepSeconds(1.0f);  // the game service's sign-in at start-up saves once
  const int saves = SaveGameManager::Instance()->Saves();
  Tap("/UI/Main/Buttons/Options");
  EXPECT_EQ(ui().ScreenState(), "ui_options_enter");
  StepSeconds(0.3f);
  tw::GameObject* sound = At("/UI/Main/OptionsAnimator/Panel/Sound");
  EXPECT_TRUE(sound->GetComponent<OptionsSoundToggle>()->IsOn());
  EXPECT_EQ(SaveGameManager::Instance()->Saves(), saves) << "showing the loaded state is not a change";
  EXPECT_FALSE(At("/UI/Main/OptionsAnimator/Panel/GooglePlay")->ActiveSelf()) << "phones only";
  // A touch on the options screen does not start a run.
  Press();
  Step(3);
  Lift();
  EXPECT_EQ(game().state(), Game::State::PreGame);

  Tap("/UI/Main/OptionsAnimator/Panel/Sound");
  EXPECT_TRUE(SoundManager::Instance()->Muted());
  EXPECT_EQ(SaveGameManager::Instance()->Saves(), saves + 1);
  EXPECT_FALSE(sound->FindChild("On")->ActiveSelf());
  EXPECT_TRUE(sound->FindChild("Off")->ActiveSelf());
  {
    // Reads the file through a fresh store, so the check covers what was written and not what the
    // manager holds in memory.
    tw::TagStore store(testHost->dir.Path());
    EXPECT_EQ(store.Read<bool>(SaveGameManager::Identifier(SaveGameManager::MuteTag)), true);
  }
  Tap("/UI/Main/OptionsAnimator/Panel/Close");
  StepSeconds(0.3f);
  EXPECT_FALSE(At("/UI/Main/OptionsAnimator")->ActiveSelf());
  EXPECT_EQ(ui().ScreenState(), "ui_options_exit");
  StepSeconds(0.3f);
  EXPECT_TRUE(Missions().InState("ui_missions_idle")) << "the panel comes back";

  // A new start on the same save folder shows the sound off.
  const std::filesystem::path folder = testHost->dir.Path();
  // Only the inner game is replaced. The TestHost stays because it holds the folder, and Restart
  // would bring an empty one. The old game has to be gone before the new one is made, as only one
  // runtime may exist at a time.
  testHost->host.reset();
  HostOptions o;
  o.dataDir = folder.string();
  o.offline = true;
  testHost->host = std::make_unique<GameHost>(o);
  Boot();
  EXPECT_TRUE(SoundManager::Instance()->Muted());
  Tap("/UI/Main/Buttons/Options");
  Step();
  sound = At("/UI/Main/OptionsAnimator/Panel/Sound");
  EXPECT_FALSE(sound->GetComponent<OptionsSoundToggle>()->IsOn());
  EXPECT_TRUE(sound->FindChild("Off")->ActiveSelf());
}

TEST_F(ScreenFlowTest, OnAPhoneTheSignInToggleFollowsTheServiceAndOnlyATapSignsInOrOut) {
  // The sign-in controls are switched off on the default platform, so the test needs a phone.
  Restart(1, false, ServiceOptions{.platform = tw::DevicePlatform::Android});
  Store({.bestLevel = 12});
  Boot();
  StepSeconds(1.0f);
  GameServiceManager& service = *GameServiceManager::Instance();
  ASSERT_TRUE(service.IsSignedIn()) << "signed in at start-up";
  Tap("/UI/Main/Buttons/Options");
  StepSeconds(0.3f);
  tw::GameObject* signIn = At("/UI/Main/OptionsAnimator/Panel/GooglePlay");
  ASSERT_TRUE(signIn->ActiveInHierarchy()) << "phones have it";
  EXPECT_TRUE(At("/UI/Main/OptionsAnimator/Panel/Achievements")->ActiveInHierarchy());
  const tw::Toggle* toggle = signIn->GetComponent<tw::Toggle>();
  EXPECT_TRUE(toggle->IsOn());

  Tap("/UI/Main/OptionsAnimator/Panel/GooglePlay");
  EXPECT_FALSE(service.IsSignedIn());
  // The service changes with the tap, while the toggle is given half a second to catch up. Waiting
  // also gives a toggle that wrongly acted on its own change the time to sign in again.
  StepSeconds(0.5f);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(service.IsSignedIn()) << "showing the state never signs in";
  // Signed in from elsewhere: the toggle follows and signs nobody out.
  service.SignIn();
  StepSeconds(0.5f);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(service.IsSignedIn());
  Tap("/UI/Main/OptionsAnimator/Panel/GooglePlay");
  EXPECT_FALSE(service.IsSignedIn());
  Tap("/UI/Main/OptionsAnimator/Panel/GooglePlay");
  StepSeconds(0.5f);
  EXPECT_TRUE(service.IsSignedIn());
  EXPECT_TRUE(toggle->IsOn());
}

TEST_F(ScreenFlowTest, OptionsAreRefusedAtGameOver) {
  Store({.bestLevel = 12});
  Boot();
  StartRun();
  DieOnNextLine();
  Step();
  Tap("/UI/Main/Buttons/Options");
  EXPECT_FALSE(At("/UI/Main/OptionsAnimator")->ActiveSelf());
  EXPECT_EQ(ui().ScreenState(), "ui_gameover");
}

TEST_F(ScreenFlowTest, AFailedSaveShowsANoticeAndTheGameGoesOn) {
  Boot();
  auto* notice = At("/UI/SaveNotice")->GetComponent<SaveNotice>();
  EXPECT_FALSE(notice->Shown());
  // A data folder that cannot be made: its parent is a file.
  const std::filesystem::path folder = testHost->dir.Path();
  { std::ofstream(folder / "blocker") << "x"; }
  // Making a folder beneath a regular file fails whatever the user's permissions are. It is set
  // before the run so that the save made when the run ends is the one that fails.
  SaveGameManager::SetDataFolder(folder / "blocker" / "data");
  StartRun();
  ScoreFifteenAndDie();
  EXPECT_FALSE(SaveGameManager::Instance()->LastSaveStatus().Ok());
  Step();
  EXPECT_TRUE(notice->Shown());
  EXPECT_EQ(Text("/UI/SaveNotice/Box/Text"), "Progress could not be saved");
  BackToPreGame();
  EXPECT_EQ(profile().HighScorePoint(), 15) << "the game goes on with the run counted";
  StepSeconds(4.0f);
  EXPECT_FALSE(notice->Shown()) << "it goes away by itself";

  // The folder can be written again: the next save succeeds and nothing shows.
  SaveGameManager::SetDataFolder(folder);
  StartRun();
  DieOnNextLine();
  EXPECT_TRUE(SaveGameManager::Instance()->LastSaveStatus().Ok());
  Step();
  EXPECT_FALSE(notice->Shown());
  // The last run scored 0, so the 15 on disk can only come from the run whose save failed: its
  // result stayed in memory and went out with the next successful save.
  EXPECT_EQ(SavedInt(SaveGameManager::HighScorePointTag), 15);
}

}  // namespace
}  // namespace tidewell::testing
