// The run controller's sequences. The order of calls in each sequence matters: other parts read
// the level, the loop and the state in between.
#include "game/flow/game.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/clock/global_clock.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/gesture.h"
#include "engine/input/gesture_system.h"
#include "game/audio/sound_manager.h"
#include "game/player/squid.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/game_service_manager.h"
#include "game/services/native_helper.h"
#include "game/services/service_screens.h"
#include "game/ui/hand_animation.h"
#include "game/ui/ingame_level.h"
#include "game/ui/ingame_score.h"
#include "game/ui/ui_controller.h"
#include "game/world/camera_controller.h"
#include "game/world/world.h"
#include "game/world/world_manager.h"

namespace tidewell {

namespace {
// Leads a run from pre-game through play to game over and back, with state_ deciding whether a
// touch starts the run or steers the squid. Breaks, shortcuts and re-entry change currentLevel and
// newGamePlus, and the new values are then passed to the world, the counters, the sound and the
// UI. A game over reports and saves the result but leaves the run's values in place;
// OnGameOverPickupCounted later resets them and opens the missions or the next pre-game. The
// record level splits players in two: below 6 they get the tutorial hand and a slower start.
int HighScoreLevel() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->HighScoreLevel() : 0;
}
double RealTime() { return tw::Runtime::Current().Time().realtimeSinceStartup; }
}  // namespace

int Game::Points() const { return scoreCounter ? scoreCounter->GetPoints() : 0; }

// Each loop adds 0.2 up to the third: loop 0 runs at 1.0, loop 1 at 1.2, and loop 3 and later at
// 1.6.
float Game::TimeScale(int newgameplus) { return 1.0f + 0.2f * static_cast<float>(std::min(3, newgameplus)); }

void Game::ReadFields(const tw::Fields& f) {
  f.Read("ui", ui);
  f.Read("scoreCounter", scoreCounter);
  f.Read("levelCounter", levelCounter);
  f.Read("camera", camera);
  f.Read("squid", squid);
  f.Read("tutorialHand", tutorialHand);
  f.Read("deathParticleType", deathParticleType);
  f.Read("degreesPerInch", degreesPerInch);
}

void Game::OnCreate() {
  world = gameObject().GetComponent<World>();
  tutorialAnimator = gameObject().GetComponent<tw::Animator>();
  // -2 means that no run has begun. StartRun raises it to -1, and the first break adds 1, so a
  // fresh run enters level 0.
  currentLevel = -2;
  newGamePlus = 0;
  missionCounter = std::make_unique<MissionCounter>();
  inputAllowed = false;
  touching = false;
}

void Game::OnStart() { StartRoutine(FirstFrame()); }

void Game::OnDestroy() {
  slowMotion.Kill();
  // The handlers capture this, so they have to go before the object does. TryCurrent allows for
  // there being no gesture system at this point.
  if (tw::GestureSystem* gestures = tw::GestureSystem::TryCurrent()) {
    gestures->onTouchDown.Remove(touchDownSubscription);
    gestures->onTouchUp.Remove(touchUpSubscription);
  }
}

void Game::HanldeInput(const tw::Gesture& gesture) {
  if (!inputAllowed) return;
  if (gesture.type == tw::GestureType::TouchUp)
    On_TouchUp();
  else if (gesture.type == tw::GestureType::TouchDown)
    On_TouchDown(gesture.finger, gesture.position, gesture.pickedObject != nullptr);
}

tw::Routine Game::FirstFrame() {
  if (tw::GestureSystem* gestures = tw::GestureSystem::TryCurrent()) {
    touchDownSubscription = gestures->onTouchDown.Add([this](const tw::Gesture& g) { HanldeInput(g); });
    touchUpSubscription = gestures->onTouchUp.Add([this](const tw::Gesture& g) { HanldeInput(g); });
  }
  gameClock = &tw::Clock("Game");
  if (squid) squid->SetGame(this);
  if (camera) {
    camera->Reset();
    float width = camera->AspectAdjustedDesignSize().x;
    minWorldX_ = -0.5f * width;
    maxWorldX_ = 0.5f * width;
  }
  // StartPreGame tells the UI whether it follows a game over, so this makes the first start look
  // like the return from one.
  state_ = State::GameOver;
  if (HighScoreLevel() >= 6) {
    SetTutorialHand(false);
    if (tutorialAnimator) tutorialAnimator->SetEnabled(false);
    if (squid) squid->HideArrow();
    StartPreGame();
    // StartPreGame has just allowed input; it is withdrawn until the end of the frame, so that a
    // touch in this frame cannot start the run.
    DisallowInput();
    co_await tw::EndOfFrame{};
    AllowInput();
  } else {
    co_await tw::EndOfFrame{};
    StartTutorial();
  }
  if (SoundManager* sm = SoundManager::Instance()) sm->PlayAmbience();
}

// ---- input ---------------------------------------------------------------------------------------

void Game::AllowInput() {
  inputAllowed = true;
  touching = false;
}

void Game::DisallowInput() {
  inputAllowed = false;
  touching = false;
}

void Game::On_TouchUp() {
  if (!inputAllowed) return;
  touching = false;
}

void Game::On_TouchDown(int finger, tw::Vec2 pixel, bool overObject) {
  // Only the first finger counts, and a touch on a picked object is left to that object.
  if (!inputAllowed || finger != 0 || overObject) return;
  if (state_ == State::PreGame) {
    int record = HighScoreLevel();
    if (!pregameTouch) {
      // With a record of 6 or more, a touch counts once the squid is no more than 2.5 units below
      // the camera; with a lower one, the tutorial hand must be showing.
      bool closeEnough = squid && CameraY() - squid->transform().Position().y <= 2.5f;
      if ((record >= 6 && closeEnough) || (record <= 5 && TutorialHandShown())) {
        pregameTouch = true;
        pregameTouchStarted = RealTime();
      }
    }
    // A player with a record up to 5 needs another touch event more than 0.3 s after the first: a
    // touch noted at 10.0 s starts the run with an event after 10.3 s. With a higher record the
    // same event starts it, and on later loops any accepted touch does. Real time keeps the wait
    // independent of the game clock's scale.
    bool start = newGamePlus > 0 || (pregameTouch && (record > 5 || RealTime() > pregameTouchStarted + 0.3));
    if (start) StartRun();
    return;
  }
  if (state_ != State::Ingame || !squid) return;
  if (!touching) {
    if (!squid->IsMoving()) squid->SetDirection(squid->Angle());
    squid->StartNewMove();
    touching = true;
    // Later events of this touch are measured from here, so the direction follows the total drag
    // and not the step since the last event.
    touchStartPixel = pixel;
    return;
  }
  float dpi = camera ? camera->Dpi() : 160.0f;
  // Dividing by the dpi makes the same finger travel turn the squid equally on every screen. At
  // 160 dpi, 80 pixels to the right are half an inch, so 90 degrees per inch would give -45.
  float deg = -((pixel.x - touchStartPixel.x) / dpi) * degreesPerInch;
  // Slow motion shrinks the turn as well: at scale 0.2, -45 degrees become -9. A pace above 1 does
  // not enlarge it.
  if (gameClock && gameClock->TimeScale() < 1.0f) deg *= gameClock->TimeScale();
  squid->SetDirection(deg);
}

void Game::StartRun() {
  // Only the marker is replaced, so a level already set, such as the one before a shortcut's
  // destination, survives the start.
  if (currentLevel == -2) currentLevel = -1;
  state_ = State::Ingame;
  if (tutorialAnimator) tutorialAnimator->SetEnabled(false);
  SetTutorialHand(false);
  if (world && squid) world->OnTutorialEnded(squid->transform().Position().y);
  if (ui) ui->OnIngame();
  if (camera) camera->TweenSquidToGamePosition();
  if (newGamePlus == 0 && squid) squid->ShowArrow();
}

// ---- tutorial and pre-game -----------------------------------------------------------------------

bool Game::TutorialHandShown() const { return tutorialHand && tutorialHand->gameObject().ActiveSelf(); }

void Game::SetTutorialHand(bool shown) {
  if (tutorialHand) tutorialHand->gameObject().SetActive(shown);
}

float Game::CameraY() const { return camera ? camera->transform().Position().y : 0.0f; }

void Game::StartTutorial() {
  state_ = State::PreGame;
  SetTutorialHand(true);
  if (tutorialAnimator) {
    tutorialAnimator->SetEnabled(true);
    tutorialAnimator->Play(tutorialAnimator->CurrentState(0).name, 0, 0.0f);
  }
  if (squid) squid->StartNewMove();
  AllowInput();
}

void Game::StartPreGame() {
  if (newGamePlus == 0 && ui) ui->OnStartPreGame(state_ == State::GameOver);
  if (camera) camera->TweenSquidToTutorialPosition(ui ? ui->ShowsWarpEggOrBonus() : false);
  if (squid) squid->StartNewMove();
  AllowInput();
  // Set last, because the UI call above still needs the state that led here.
  state_ = State::PreGame;
}

void Game::OnUpdate() {
  if (state_ == State::PreGame && HighScoreLevel() <= 5 && squid) {
    // StartTutorial shows the hand, which makes this test fail afterwards, so the tutorial is not
    // restarted every frame.
    if (!TutorialHandShown() && CameraY() - squid->transform().Position().y <= 1.5f) StartTutorial();
    // The idle animation gives way only once the squid has reached the middle, x = 0, or is to the
    // right of it.
    if (tutorialAnimator && tutorialAnimator->CurrentState(0).name == "game_tutorial_idle" &&
        squid->transform().Position().x >= 0)
      tutorialAnimator->Play("game_tutorial", 0);
  }
  if (state_ == State::Ingame && world && squid) {
    if (SoundManager* sm = SoundManager::Instance())
      sm->UpdateSquidDistanceToNextWorld(std::fabs(world->NextWorldY() - squid->transform().Position().y));
  }
  if (state_ == State::PreGame && inputAllowed) {
    tw::GestureSystem* gestures = tw::GestureSystem::TryCurrent();
    // A service screen over the game takes the back key for itself.
    if (gestures && gestures->BackDown() && !ServiceScreens::IsBlocking())
      orvel::native::NativeHelper::QuitApplication();
  }
}

// ---- events of the run ---------------------------------------------------------------------------

void Game::OnBreakThrough(Line::BreakState breakState, bool shortcutBreak) {
  WorldManager* wm = WorldManager::Instance();
  // Comes first, since the world, the counters and the sound below all work with the level being
  // entered.
  currentLevel += 1;
  if (shortcutBreak) {
    // Input was taken away by OnShortcutTaken for the journey; the break at the destination gives
    // it back.
    AllowInput();
    warpedToWorld = wm ? wm->GetWorldNumber(currentLevel) : 0;
  }
  bool newWorld = wm && wm->UpdateCurrentWorld(currentLevel);
  if (world) world->OnBreakThrough(newWorld);
  if (!shortcutBreak && (newWorld || currentLevel == 100) && gameClock) {
    // Taken before level 100 raises the loop count, so the clock eases back to the old loop's
    // pace. On loop 1 it drops to 0.24, waits 0.1 s and returns to 1.2 over 1.5 s; re-entry sets
    // the next loop's pace.
    float pace = TimeScale(newGamePlus);
    gameClock->SetLocalTimeScale(0.2f * pace);
    // Runs on the frame time: the clock it writes must not slow its own tween.
    tw::GlobalClock* clock = gameClock;
    slowMotion = tw::Tween::To([clock] { return clock->LocalTimeScale(); },
                               [clock](float v) { clock->SetLocalTimeScale(v); }, pace, 1.5f)
                     .SetEase(tw::EaseType::InOutQuad)
                     .SetDelay(0.1f);
  }
  if (!shortcutBreak) {
    switch (breakState) {
      case Line::BreakState::Perfect:
        if (scoreCounter) scoreCounter->AddToPoints(10);
        break;
      case Line::BreakState::Standard:
        if (scoreCounter) scoreCounter->AddToPoints(5);
        break;
      case Line::BreakState::GrazeLeft:
      case Line::BreakState::GrazeRight:
        if (scoreCounter) scoreCounter->AddToPoints(3);
        if (camera) camera->StartScreenshake(0.4f);
        break;
    }
  }
  if (currentLevel == 100) {
    // Has to come before the level counter and the sound are told: SoundManager picks the surface
    // stream, not world 1's, by a loop count above 0.
    newGamePlus += 1;
    if (ui) ui->OnSurfaced();
  }
  // The result belongs to the level just left, hence the minus one.
  missionCounter->AddBreakResult(breakState, currentLevel - 1);
  touching = false;
  if (levelCounter) levelCounter->SetLevel(currentLevel, newGamePlus);
  if (SoundManager* sm = SoundManager::Instance())
    sm->OnBreakThrough(currentLevel, newGamePlus, static_cast<int>(breakState));
}

void Game::OnSurfaceLevelApex() {
  if (world) world->OnSurfaceLevelApex();
  if (camera) camera->ZoomInAfterApex();
}

void Game::OnSurfaceLevelReenter() {
  touching = false;
  if (SoundManager* sm = SoundManager::Instance()) sm->OnReenter();
  if (world) world->OnSurfaceLevelReenterBefore();
  if (camera) camera->OnSurfaceLevelReenter();
  // The marker returns but newGamePlus stays, so the next accepted touch starts the run at once
  // and its first break enters level 0 of the new loop.
  currentLevel = -2;
  if (WorldManager* wm = WorldManager::Instance()) wm->UpdateCurrentWorld(-2);
  if (squid) squid->OnSurfaceLevelReenter();
  if (world && squid) world->OnSurfaceLevelReenter(squid->transform().Position());
  if (ui) ui->OnSurfaceLevelReenter();
  state_ = State::PreGame;
  if (gameClock) gameClock->SetLocalTimeScale(TimeScale(newGamePlus));
}

void Game::OnShortcutTaken(int destinationLevel) {
  // One below the destination, because the break on arrival adds 1: a shortcut to level 40 stores
  // 39.
  currentLevel = destinationLevel - 1;
  if (SoundManager* sm = SoundManager::Instance()) sm->PrepareWorldOf(destinationLevel, newGamePlus);
  if (world) world->OnShortcutTaken(destinationLevel);
  DisallowInput();
}

void Game::OnEssenceCollected() {
  if (scoreCounter) scoreCounter->AddToPoints(1);
  missionCounter->AddEssenceCollected(currentLevel, newGamePlus);
}

void Game::OnGameOver() {
  DisallowInput();
  int points = scoreCounter ? scoreCounter->GetPoints() : 0;
  // The score and the missions are reported ahead of FullSave further down, so the save is written
  // after both have been updated.
  if (GameManager* gm = GameManager::Instance()) gm->RegisterScore(currentLevel, newGamePlus, points);
  if (MissionManager* mm = MissionManager::Instance())
    missionCounter->ReportGameOver(*mm, {.points = points,
                                         .level = currentLevel,
                                         .newGamePlus = newGamePlus,
                                         .warpedToWorld = warpedToWorld});
  state_ = State::GameOver;
  if (camera) camera->OnGameOver();
  if (world) world->OnGameOver();
  if (deathParticleType && squid) {
    const tw::Vec3 at = squid->transform().Position();
    tw::GameObject* copy = deathParticles.Get();
    // The last burst is reused only when it has gone inactive and is not being destroyed;
    // otherwise a new one is made and takes its place in deathParticles.
    if (copy && !copy->ActiveSelf() && !copy->IsDestroying()) {
      copy->transform().SetPosition(at);
      copy->SetActive(true);
    } else {
      deathParticles = deathParticleType->Instantiate(at, 0.0f, &gameObject());
    }
  }
  if (ui) ui->OnGameOver(points, currentLevel, newGamePlus);
  if (SaveGameManager* save = SaveGameManager::Instance()) save->FullSave();
  if (SoundManager* sm = SoundManager::Instance()) sm->OnGameOver();
  if (AdManager* ads = AdManager::Instance()) ads->OnGameOver();
  if (GameServiceManager* gs = GameServiceManager::Instance()) {
    gs->PostAchievements();
    gs->PostHighscore();
  }
}

void Game::OnGameOverPickupCounted() {
  // The chain's essence has landed in the balance after the game-over save: keep it now, so that
  // leaving the game before the next save does not lose the run's pickups.
  if (SaveGameManager* save = SaveGameManager::Instance()) save->FullSave();
  Reset();
  // Reset has put the squid at the origin, so this move must follow it, and the camera call must
  // follow the move to measure from the new position.
  if (squid) squid->transform().SetPosition(tw::Vec3{0, -7, 0});
  if (camera) camera->SetCurrentDistanceAsWantedOffset();
  GoToPregameOrMissions();
}

void Game::GoToPregameOrMissions() {
  // Reset leaves state_ at GameOver, so StartPreGame reports a return from a game over to the UI.
  if (HighScoreLevel() < 6) {
    StartPreGame();
    return;
  }
  if (ui) ui->ShowMissions();
  if (squid) squid->HideArrow();
}

void Game::Reset() {
  currentLevel = -2;
  newGamePlus = 0;
  // A world change's slow motion may still be easing back to the old loop's pace.
  slowMotion.Kill();
  // Must follow the Kill, or the tween would overwrite the pace of loop 0 on its next step.
  if (gameClock) gameClock->SetLocalTimeScale(TimeScale(0));
  if (WorldManager* wm = WorldManager::Instance()) wm->UpdateCurrentWorld(-2);
  if (squid) {
    squid->Reset();
    squid->transform().SetPosition(tw::Vec3{0, 0, 0});
  }
  if (camera) camera->Reset();
  if (world) world->Reset();
  if (scoreCounter) scoreCounter->SetPoints(0);
  if (levelCounter) levelCounter->Reset();
  // A touch noted in the last pre-game would otherwise count as the first touch of the next one.
  pregameTouch = false;
  warpedToWorld = 0;
  missionCounter->Reset();
}

}  // namespace tidewell
