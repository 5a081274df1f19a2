// The screen flow through a run: which layout the canvas shows and what the panels are told.
#include "game/ui/ui_controller.h"

#include "engine/anim/animator.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game.h"
#include "game/progress/game_manager.h"
#include "game/progress/shop.h"
#include "game/ui/hand_animation.h"
#include "game/ui/main_end_score.h"
#include "game/ui/main_high_score.h"
#include "game/ui/options.h"
#include "game/ui/pre_game_offer.h"
#include "game/ui/ui_bind.h"
#include "game/ui/ui_missions.h"
#include "game/world/camera_controller.h"

namespace tidewell {

// Steers the canvas through a run: calls from the run controller play a screen state on the root's
// animator and pass the news to the mission panel, the score panels and the two offers. Creation
// looks the panels up by path, and later uses test the pointers, so a scene without some of them
// still runs. The current screen is read back from the animator, while missionIsOn, inShop and
// sliding hold what it cannot tell. Showing and hiding the options belong together, because the
// first caches what the second restores.
void UiController::ReadFields(const tw::Fields& f) {
  f.Read("shop", shop);
  f.Read("main", main);
  f.Read("game", game);
  f.Read("camera", camera);
  f.Read("warpEgg", warpEgg);
  f.Read("bonus", bonus);
  f.Read("tutorialHand", tutorialHand);
}

void UiController::OnCreate() {
  tw::GameObject& root = gameObject();
  mainPanel = root.FindChildComponent<tw::RectTransform>("Main");
  shopPanel = root.FindChildComponent<tw::RectTransform>("Zuzuvazozu");
  endScore = root.FindChildComponent<MainEndScore>("Main/ScoreEnd");
  highScore = root.FindChildComponent<MainHighScore>("Main/ScoreHigh");
  missions = root.FindChildComponent<UiMissions>("Main/MissionsAnimator/Missions");
  options = root.FindChildComponent<Options>("Main/OptionsAnimator");
  uiAnimator = root.GetComponent<tw::Animator>();
  // The panel needs the game to report the end of its count; without it a finished pass would not
  // reach the run controller.
  if (missions) missions->SetGame(game);
  if (shopPanel) shopPanel->gameObject().SetActive(true);
  // The shop panel's back button is the shop's (the panel is not a child of the shop).
  if (shopPanel && shopPanel->gameObject().FindChild("Back"))
    BindClick(*this, "Zuzuvazozu/Back", [this] {
      // The shop is tested at the click, not at binding, and without one the view still slides
      // back.
      if (shop)
        shop->GoBackToGame();
      else
        GoToGameFromShop();
    });
  // The panels may start hidden, and the run controller registers each run's score before they
  // hear of it: they take the best points now.
  if (endScore) endScore->CacheHighScore();
  if (highScore) highScore->CacheHighScore();
  if (PreGameOffer* w = WarpEgg()) w->Hide();
  if (PreGameOffer* b = Bonus()) b->Hide();
}

void UiController::OnStart() {
  // The panel waits one parent width to the right: under a parent 1080 wide it starts at x 1080,
  // and the slide brings it to 0.
  if (shopPanel)
    shopPanel->anchoredPosition.x = shopPanel->ParentRect() ? shopPanel->ParentRect()->Size().x : 0.0f;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->ShowMissions() && missions) {
    missions->PlayAnimation(UiMissions::IdleState);
    missionIsOn = true;
  }
}

// Looks the offer up by its interface, so the screen flow needs no knowledge of the concrete
// class. The result is null when the field is empty or its object carries no offer.
void UiController::Offer(PreGameOffer*& out, const tw::Ref<tw::GameObject>& object) const {
  tw::GameObject* g = object.Get();
  out = g ? g->GetComponent<PreGameOffer>() : nullptr;
}

PreGameOffer* UiController::WarpEgg() const {
  PreGameOffer* o = nullptr;
  Offer(o, warpEgg);
  return o;
}

PreGameOffer* UiController::Bonus() const {
  PreGameOffer* o = nullptr;
  Offer(o, bonus);
  return o;
}

// Without an animator the name is empty and so equals none of the screen states.
std::string_view UiController::ScreenState() const {
  return uiAnimator ? uiAnimator->CurrentState(0).name : std::string_view{};
}

void UiController::PlayScreen(std::string_view state) {
  if (uiAnimator) uiAnimator->Play(state, 0, 0.0f);
}

void UiController::OnIngame() {
  // After a dive back from the surface the canvas is already in "ui_game_idle", so the entry
  // through "ui_game" is left out.
  if (ScreenState() != "ui_game_idle") PlayScreen("ui_game");
  // A panel in the middle of an animation is left to it, and missionIsOn keeps its value.
  if (missions && !missions->IsPlayingAnimation()) {
    missions->PlayAnimation(UiMissions::HiddenState);
    missionIsOn = false;
  }
  if (PreGameOffer* w = WarpEgg()) w->HideOnPlay();
  if (PreGameOffer* b = Bonus()) b->HideOnPlay();
}

void UiController::OnSurfaced() { PlayScreen("ui_level100"); }

void UiController::OnSurfaceLevelReenter() { PlayScreen("ui_game_idle"); }

void UiController::OnGameOver(int points, int level, int newgameplus) {
  PlayScreen("ui_gameover");
  if (PreGameOffer* w = WarpEgg()) w->Hide();
  if (PreGameOffer* b = Bonus()) b->Hide();
  if (endScore) endScore->SetScore(points, level, newgameplus);
  if (highScore) highScore->UpdateWithNewScore(points);
}

void UiController::ShowMissions() {
  if (missions) {
    missions->ShowMissions();
  } else if (game) {
    // A scene without the panel: nothing to count, straight back to the pre-game.
    game->OnDoneCountingMission();
  }
  missionIsOn = true;
}

void UiController::OnStartPreGame(bool fromGameOver) {
  // At the first pre-game the offers stay as OnCreate left them, hidden.
  if (!fromGameOver) return;
  PreGameOffer* w = WarpEgg();
  PreGameOffer* b = Bonus();
  // Both calls stand in statements of their own: joined by a single && the gift would never be
  // asked when the egg has nothing to show.
  const bool eggShown = w && w->ShowIfActive();
  const bool giftShown = b && b->ShowIfActive();
  // Both flags are true only if the objects were found, so the Get() calls below need no null
  // test. Two offers at local x 0 end at -0.7 and 0.7, 1.4 apart; a single offer keeps its place.
  if (eggShown && giftShown) {
    // Side by side: each moves along its own x axis.
    tw::Transform& egg = warpEgg.Get()->transform();
    tw::Transform& gift = bonus.Get()->transform();
    egg.SetLocalPosition(egg.LocalPosition() + tw::Vec3{-0.7f, 0, 0});
    gift.SetLocalPosition(gift.LocalPosition() + tw::Vec3{0.7f, 0, 0});
  }
}

// Asks whether the objects are active, not whether an offer can still be taken, so one scrolling
// away after the start of a run still counts.
bool UiController::ShowsWarpEggOrBonus() const {
  if (const tw::GameObject* w = warpEgg.Get(); w && w->ActiveSelf()) return true;
  const tw::GameObject* b = bonus.Get();
  return b && b->ActiveSelf();
}

bool UiController::CanOpenMenus() const {
  if (inShop || sliding) return false;
  // Any state but the pre-game refuses, game over included; a scene without a game allows the
  // menus.
  return !game || game->state() == Game::State::PreGame;
}

void UiController::ShowOptions() {
  if (game && game->state() == Game::State::GameOver) return;
  PlayScreen("ui_options_enter");
  if (missions) missions->InstantHideAndCache();
}

void UiController::HideOptions() {
  // The panel comes back only if it was at rest when the options opened.
  if (missions) missions->InstantShowFromCache();
  PlayScreen("ui_options_exit");
}

}  // namespace tidewell
