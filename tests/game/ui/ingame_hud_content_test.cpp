// The in-game screen and the tutorial hand as the content files build them: the scene contract
// that the run controller and the screen flow rely on, and text that fits where it is shown.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/anim/animator_system.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_components.h"
#include "game/ui/hand_animation.h"
#include "game/ui/ingame_level.h"
#include "game/ui/ingame_pickups.h"
#include "game/ui/ingame_score.h"
#include "game/ui/main_end_score.h"
#include "game/ui/main_high_score.h"
#include "game/ui/main_shop_btn.h"
#include "game/ui/options.h"
#include "game/ui/save_notice.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_missions.h"
#include "game/ui/ui_title.h"
#include "game/world/world_manager.h"

namespace {

using tw::GameObject;

// Builds the in-game screen and the tutorial hand from their content files and checks the paths,
// components and starting states that other code depends on. The component types are registered
// first, because the prefabs name them, and a fixed font backend keeps text measurements the same
// on each machine. Tests look objects up by path, then run frames to let scripts and animations
// act, or call the canvas layout directly to measure text. The destructor clears the objects while
// the runtime and its systems still exist.
class HudContentTest : public ::testing::Test {
 protected:
  HudContentTest() {
    tw::RegisterUiComponents();
    tw::RegisterRenderComponents();
    tw::RegisterAnimComponents();
    tidewell::RegisterGameComponents();
    tw::Fonts::SetBackend(tw::MakeFixedFontBackend());
    GameObject::Create("WorldManager")->AddComponent<tidewell::WorldManager>();
    ui = tw::Prefab::Get("Prefabs/UI/Hud").Instantiate();
    hand = tw::Prefab::Get("Prefabs/UI/TutorialHand").Instantiate();
  }
  ~HudContentTest() override { rt.DestroyAll(); }

  // Reports a missing path by name and still returns null, since a fatal assertion cannot be used
  // in a function that returns a value. A test that can go on without the object has to check the
  // pointer.
  GameObject* At(const char* path) const {
    GameObject* g = ui->FindChild(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }

  // Declared first because the two systems below are built on it; members are destroyed in
  // reverse, so it also outlives them.
  tw::Runtime rt;
  tw::AnimatorSystem animators{rt};
  tw::CanvasSystem canvases{rt};
  GameObject* ui = nullptr;
  GameObject* hand = nullptr;
};

TEST_F(HudContentTest, CanvasRootHoldsTheCountersScreensAndControls) {
  EXPECT_EQ(ui->Name(), "UI");  // others find the canvas as "/UI"
  EXPECT_NE(ui->GetComponent<tw::Canvas>(), nullptr);
  ASSERT_NE(ui->GetComponent<tidewell::UiController>(), nullptr);
  GameObject* score = At("Ingame/Score");
  GameObject* level = At("Ingame/Level");
  // A fatal check, since the lines below use both pointers.
  ASSERT_TRUE(score && level);
  EXPECT_NE(score->GetComponent<tidewell::IngameScore>(), nullptr);
  EXPECT_NE(score->GetComponent<tw::RichText>(), nullptr);
  EXPECT_NE(level->GetComponent<tw::RichText>(), nullptr);
  EXPECT_NE(At("Main/ScoreEnd")->GetComponent<tidewell::MainEndScore>(), nullptr);
  EXPECT_NE(At("Main/ScoreEnd/Points"), nullptr);
  EXPECT_NE(At("Main/ScoreEnd/Level")->GetComponent<tw::RichText>(), nullptr);
  EXPECT_NE(At("Main/ScoreHigh")->GetComponent<tidewell::MainHighScore>(), nullptr);
  EXPECT_NE(At("Main/Title")->GetComponent<tidewell::UiTitle>(), nullptr);
  EXPECT_NE(At("Main/Buttons/Zuzuvazozu")->GetComponent<tidewell::MainShopBtn>(), nullptr);
  EXPECT_NE(At("Main/Buttons/Options")->GetComponent<tidewell::MainOptionsBtn>(), nullptr);
  EXPECT_NE(At("Main/OptionsAnimator")->GetComponent<tidewell::Options>(), nullptr);
  EXPECT_NE(At("Main/MissionsAnimator/Missions")->GetComponent<tidewell::UiMissions>(), nullptr);
  EXPECT_NE(At("EssenceCounter")->GetComponent<tidewell::IngamePickups>(), nullptr);
  EXPECT_NE(At("EssenceCounter/Icon"), nullptr);
  EXPECT_NE(At("Zuzuvazozu/Back")->GetComponent<tw::Button>(), nullptr);
  EXPECT_NE(At("SaveNotice")->GetComponent<tidewell::SaveNotice>(), nullptr);
  // Before the first screen switch (a new player's tutorial never asks for one) the title shows.
  rt.Frame(1.0f / 60);
  // To be seen, the title needs its parents switched on as well, hence the check through the
  // hierarchy. For a hidden part its own switch is enough.
  EXPECT_TRUE(At("Main/Title")->ActiveInHierarchy());
  EXPECT_FALSE(At("Ingame")->ActiveSelf());
  EXPECT_FALSE(At("Main/ScoreEnd")->ActiveSelf());
  EXPECT_FALSE(At("Main/OptionsAnimator")->ActiveSelf());
  EXPECT_FALSE(At("SaveNotice/Box")->ActiveSelf());
}

TEST_F(HudContentTest, EachScreenStateShowsItsLayout) {
  auto* flow = ui->GetComponent<tidewell::UiController>();
  rt.Frame(1.0f / 60);
  // Lambdas without captures convert to plain function pointers, so each row can hold its own call
  // and arguments. The rows run in order on one screen, so each also tests the change from the
  // state before it, and the last leaves the game-over card that is read after the loop.
  struct Case {
    void (*go)(tidewell::UiController&);
    const char* state;
    bool main, title, card, ingame, surface;
  } cases[] = {
      {[](tidewell::UiController& f) { f.OnIngame(); }, "ui_game", false, true, false, true, false},
      {[](tidewell::UiController& f) { f.OnSurfaced(); }, "ui_level100", false, true, false, true, true},
      {[](tidewell::UiController& f) { f.OnSurfaceLevelReenter(); }, "ui_game_idle", false, true, false, true,
       false},
      {[](tidewell::UiController& f) { f.OnGameOver(120, 33, 0); }, "ui_gameover", true, false, true, false,
       false},
  };
  for (const Case& c : cases) {
    // Adds the state's name to failures inside the loop, which otherwise would not say which row
    // they belong to.
    SCOPED_TRACE(c.state);
    c.go(*flow);
    EXPECT_EQ(flow->ScreenState(), c.state);
    // The state's name changes at once, but the layout is checked only after 40 frames, two thirds
    // of a second, so that the animation can switch the parts.
    for (int i = 0; i < 40; ++i) rt.Frame(1.0f / 60);
    EXPECT_EQ(At("Main")->ActiveSelf(), c.main);
    EXPECT_EQ(At("Main/Title")->ActiveSelf(), c.title);
    EXPECT_EQ(At("Main/ScoreEnd")->ActiveSelf(), c.card);
    EXPECT_EQ(At("Ingame")->ActiveSelf(), c.ingame);
    EXPECT_EQ(At("Ingame/Surface")->ActiveSelf(), c.surface);
  }
  // The game-over card was filled in: world 2, its 14th level.
  EXPECT_EQ(At("Main/ScoreEnd/Points")->GetComponent<tw::TextGraphic>()->GetText(), "120");
  EXPECT_EQ(At("Main/ScoreEnd/Level")->GetComponent<tw::TextGraphic>()->GetText(), "$2-14");
}

TEST_F(HudContentTest, EachWorldHasItsOwnLevelColoursAndTheFifthRepeatsTheFirst) {
  ui->FindChild("Ingame")->SetActive(true);  // the counters are created with their screen
  auto* level = ui->FindChild("Ingame/Level")->GetComponent<tidewell::IngameLevel>();
  ASSERT_NE(level, nullptr);
  // A set of pointers: two worlds that shared a preset would count once and leave fewer than four.
  std::set<const tw::GradientPreset*> distinct;
  for (int w = 1; w <= 4; ++w) {
    ASSERT_NE(level->WorldGradient(w), nullptr) << w;
    distinct.insert(level->WorldGradient(w));
  }
  EXPECT_EQ(distinct.size(), 4u);
  // Compares the pointers, so world 5 must use the very same preset as world 1 and not just equal
  // colours.
  EXPECT_EQ(level->WorldGradient(5), level->WorldGradient(1));
}

// The run controller ignores a touch over a user-interface element, so nothing but the buttons
// may catch one on the main or the in-game screen, or the run could not be started or steered.
TEST_F(HudContentTest, TitleAndInGameScreensLetTouchesThrough) {
  for (const char* path : {"Ingame", "Main/Title", "Main/ScoreHigh", "Main/ScoreEnd", "Main/MissionsAnimator",
                           "EssenceCounter", "SaveNotice"}) {
    std::vector<tw::Graphic*> graphics;
    // The last argument includes inactive objects. It is needed because parts such as Ingame and
    // Main/ScoreEnd are hidden here, and a graphic that catches touches would matter only once
    // they are shown.
    ui->FindChild(path)->GetComponentsInChildren<tw::Graphic>(graphics, true);
    // Without this, a path with no graphics would pass the loop below with nothing checked.
    EXPECT_FALSE(graphics.empty()) << path;
    for (tw::Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << path << ": " << g->gameObject().Name();
  }
}

TEST_F(HudContentTest, EverySpriteNamedExists) {
  std::vector<tw::UiImage*> images;
  ui->GetComponentsInChildren<tw::UiImage>(images, true);
  for (tw::UiImage* image : images) {
    // An image may go without a sprite; only a name that is given has to be found.
    if (image->Sprite().empty()) continue;
    EXPECT_NE(tw::Sprite::Find(image->Sprite()), nullptr) << image->Sprite();
  }
  std::vector<tw::SpriteRenderer*> sprites;
  hand->GetComponentsInChildren<tw::SpriteRenderer>(sprites, true);
  // Keeps the loop below from passing on a hand whose sprites were lost from the content.
  EXPECT_GE(sprites.size(), 3u);
  for (tw::SpriteRenderer* s : sprites) EXPECT_NE(s->GetSprite(), nullptr) << s->gameObject().Name();
}

TEST_F(HudContentTest, LongestTextsFitTheirRectangles) {
  // These parts start hidden and are switched on so that the layout pass covers them too.
  for (const char* path :
       {"Ingame", "Ingame/Surface", "Main/ScoreEnd", "Main/OptionsAnimator", "SaveNotice/Box"})
    ui->FindChild(path)->SetActive(true);
  struct Case {
    const char* path;
    const char* text;
  } cases[] = {
      {"Ingame/Score", "99999<sprite=1>"},
      {"Ingame/Level", "= 10000"},
      {"Ingame/Surface/Text", "THE SURFACE"},
      {"Main/Title/Text", "TIDEWELL"},
      {"Main/ScoreEnd/Points", "99999"},
      {"Main/ScoreEnd/Level", "= 10000"},
      {"Main/ScoreHigh/Text", "99999"},
      {"Main/OptionsAnimator/Panel/Achievements/Text", "ACHIEVEMENTS"},
      {"Main/OptionsAnimator/Panel/GooglePlay/Text", "GAME SERVICE"},
      {"EssenceCounter", "99999"},
      {"SaveNotice/Box/Text", "Progress could not be saved"},
  };
  // The layout has to run first: it gives the rectangles their sizes, against which the texts are
  // measured below.
  canvases.Layout();
  float ppu = ui->GetComponent<tw::Canvas>()->ScaleFactor();
  for (const Case& c : cases) {
    auto* text = At(c.path)->GetComponent<tw::TextGraphic>();
    ASSERT_NE(text, nullptr) << c.path;
    text->SetText(c.text);
    // Lays the new text out at once, without waiting for a frame, at the canvas's own scale.
    text->UpdateLayout(ppu);
    tw::Vec2 room = text->rectTransform().Size();
    // A text that is too long could still fit the width by wrapping, so the single line is checked
    // as well.
    EXPECT_EQ(text->Layout().lineCount, 1) << c.path;
    EXPECT_LE(text->Layout().preferredSize.x, room.x) << c.path;
    // The height may go over by 5 percent: a rectangle 40 high accepts a text of up to 42.
    EXPECT_LE(text->Layout().preferredSize.y, room.y * 1.05f) << c.path;
  }
  hand->SetActive(true);
  auto* hint = hand->FindChild("Hint/Text")->GetComponent<tw::Text>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetText(), "touch and hold to swim");
  // The hand is a prefab of its own outside the canvas, so its hint is measured at scale 1 and not
  // at the canvas's factor.
  hint->UpdateLayout(1);
  EXPECT_LE(hint->Layout().preferredSize.x, hint->rectTransform().Size().x);
}

TEST_F(HudContentTest, TutorialHandWaitsHiddenForTheRunController) {
  EXPECT_NE(hand->GetComponent<tidewell::HandAnimation>(), nullptr);
  EXPECT_FALSE(hand->ActiveSelf());  // the run controller shows it for a new player
  // Children are found even while the hand is inactive, so its parts can be checked without
  // showing it.
  EXPECT_NE(hand->FindChild("Finger/Hand"), nullptr);
  EXPECT_NE(hand->FindChild("Finger/Touch"), nullptr);
}

}  // namespace
