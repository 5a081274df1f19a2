// The screen flow: the one component that switches the canvas's screen states, shows and hides
// the mission panel and the pre-game offers, slides the view to the shop and back, and opens the
// options screen.
//
// Scene contract (content/Prefabs/UI/Hud.json, the canvas root "/UI"): this component and an
// Animator (controller "Ui", states "ui_main", "ui_game", "ui_game_idle", "ui_level100",
// "ui_gameover", "ui_options_enter", "ui_options_exit", all on layer 0) on the root; children
// "Main" (main panel), "Zuzuvazozu" (the shop's panel, off screen to the right), "Main/ScoreEnd"
// (MainEndScore), "Main/ScoreHigh" (MainHighScore), "Main/MissionsAnimator/Missions" (UiMissions),
// "Main/OptionsAnimator" (Options). Scene fields: "shop", "main", "game", "camera", "warpEgg",
// "bonus", "tutorialHand" (objects holding those components; "main", "warpEgg", "bonus" may be
// left out).
//
// Timing: the offers are hidden and the score panels take the best points when this component is
// created, before any first frame, so the run controller's first frame may offer them. The
// mission panel is put at rest on this component's first frame.
//
// Menus are out of reach during a run (their buttons are hidden by the "ui_game" layout, and
// CanOpenMenus says no); the shop and the options are refused at game over; a second slide while
// one runs is ignored.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace tw {
class Animator;
class GameObject;
class RectTransform;
}  // namespace tw

namespace tidewell {

class CameraController;
class Game;
class HandAnimation;
class MainEndScore;
class MainHighScore;
class Options;
class PreGameOffer;
class Shop;
class UiMissions;

class UiController : public tw::Component {
 public:
  /// Seconds of the slide between the game and the shop.
  static constexpr float SlideSeconds = 0.5f;

  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnStart() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

  // Told by the run controller.
  /// The player's touch started a run.
  void OnIngame();
  /// Level 100 reached.
  void OnSurfaced();
  /// The player dived back from the surface.
  void OnSurfaceLevelReenter();
  /// The run ended: the game-over layout, the offers hidden, the score panels filled.
  void OnGameOver(int points, int level, int newgameplus);
  /// After a run of a player whose best level is above 5: the mission panel counts.
  void ShowMissions();
  /// The pre-game starts (loop 0); after a game over the offers are made.
  void OnStartPreGame(bool fromGameOver);
  /// Whether the warp egg's or the gift's object is active (the camera makes room for them).
  bool ShowsWarpEggOrBonus() const;
  bool MissionIsOn() const { return missionIsOn; }
  /// The objects of the two offers, as the "warpEgg" and "bonus" fields name them (before OnCreate).
  void SetOffers(tw::GameObject* warpEggObject, tw::GameObject* bonusObject) {
    warpEgg = warpEggObject;
    bonus = bonusObject;
  }

  // The shop and the options.
  /// Slides the view to the shop (refused at game over and during a run or a slide).
  void GoToShopFromGame();
  /// Slides back (the shop's back button); ignored during a slide.
  void GoToGameFromShop();
  /// Plays "ui_options_enter" and hides the mission panel (refused at game over).
  void ShowOptions();
  /// Gives the mission panel back and plays "ui_options_exit".
  void HideOptions();
  /// Whether the shop or the options may open now: not during a run, not at game over, not in the
  /// shop or while sliding.
  bool CanOpenMenus() const;
  bool InShop() const { return inShop; }
  bool Sliding() const { return sliding; }

  /// The canvas's screen state on layer 0 ("ui_main" at start-up).
  std::string_view ScreenState() const;

 private:
  void PlayScreen(std::string_view state);
  void Offer(PreGameOffer*& out, const tw::Ref<tw::GameObject>& object) const;
  PreGameOffer* WarpEgg() const;
  PreGameOffer* Bonus() const;

  // Scene fields.
  Shop* shop = nullptr;
  tw::Ref<tw::GameObject> main;
  Game* game = nullptr;
  CameraController* camera = nullptr;
  tw::Ref<tw::GameObject> warpEgg;
  tw::Ref<tw::GameObject> bonus;
  HandAnimation* tutorialHand = nullptr;

  // Found when created.
  tw::RectTransform* mainPanel = nullptr;
  tw::RectTransform* shopPanel = nullptr;
  MainEndScore* endScore = nullptr;
  MainHighScore* highScore = nullptr;
  tw::Animator* uiAnimator = nullptr;
  UiMissions* missions = nullptr;
  Options* options = nullptr;

  bool missionIsOn = false;
  bool inShop = false;
  bool sliding = false;
};

}  // namespace tidewell
