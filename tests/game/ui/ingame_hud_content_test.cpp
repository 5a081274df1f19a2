// The in-game screen and the tutorial hand as the content files build them: the scene contract
// that the run controller and the screen flow rely on, and text that fits where it is shown.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_components.h"
#include "game/ui/hand_animation.h"
#include "game/ui/ingame_level.h"
#include "game/ui/ingame_score.h"
#include "game/ui/ui_controller.h"
#include "game/world/world_manager.h"

namespace {

using tw::GameObject;

class HudContentTest : public ::testing::Test {
 protected:
  HudContentTest() {
    tw::RegisterUiComponents();
    tw::RegisterRenderComponents();
    tidewell::RegisterGameComponents();
    tw::Fonts::SetBackend(tw::MakeFixedFontBackend());
    GameObject::Create("WorldManager")->AddComponent<tidewell::WorldManager>();
    ui = tw::Prefab::Get("Prefabs/UI/Hud").Instantiate();
    hand = tw::Prefab::Get("Prefabs/UI/TutorialHand").Instantiate();
  }
  ~HudContentTest() override { rt.DestroyAll(); }

  GameObject* At(const char* path) const {
    GameObject* g = ui->FindChild(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }

  tw::Runtime rt;
  tw::CanvasSystem canvases{rt};
  GameObject* ui = nullptr;
  GameObject* hand = nullptr;
};

TEST_F(HudContentTest, CanvasRootHoldsTheCountersAndTheThreeScreens) {
  EXPECT_EQ(ui->Name(), "UI");  // others find the canvas as "/UI"
  EXPECT_NE(ui->GetComponent<tw::Canvas>(), nullptr);
  ASSERT_NE(ui->GetComponent<tidewell::UiController>(), nullptr);
  GameObject* score = At("Ingame/Score");
  GameObject* level = At("Ingame/Level");
  ASSERT_TRUE(score && level);
  EXPECT_NE(score->GetComponent<tidewell::IngameScore>(), nullptr);
  EXPECT_NE(score->GetComponent<tw::RichText>(), nullptr);
  EXPECT_NE(level->GetComponent<tw::RichText>(), nullptr);
  EXPECT_NE(At("Main/ScoreEnd/Points"), nullptr);
  EXPECT_NE(At("Main/ScoreEnd/Level"), nullptr);
  EXPECT_NE(At("Main/ScoreEnd/ScoreHigh/Text"), nullptr);
  // Before the first screen switch (a new player's tutorial never asks for one) the title shows.
  EXPECT_TRUE(At("Main/PreGame")->ActiveSelf());
  EXPECT_FALSE(At("Ingame")->ActiveSelf());
  EXPECT_FALSE(At("Main/ScoreEnd")->ActiveSelf());
}

TEST_F(HudContentTest, ScreenFlowSwitchesTheTemplatesRoots) {
  auto* flow = ui->GetComponent<tidewell::UiController>();
  GameObject* pre = At("Main/PreGame");
  GameObject* in = At("Ingame");
  GameObject* over = At("Main/ScoreEnd");
  flow->OnIngame();
  EXPECT_TRUE(in->ActiveSelf());
  EXPECT_FALSE(pre->ActiveSelf());
  flow->OnGameOver(120, 33, 0);
  EXPECT_TRUE(over->ActiveSelf());
  EXPECT_FALSE(in->ActiveSelf());
  flow->OnStartPreGame(true);
  EXPECT_TRUE(pre->ActiveSelf());
  EXPECT_FALSE(over->ActiveSelf());
}

TEST_F(HudContentTest, EachWorldHasItsOwnLevelColoursAndTheFifthRepeatsTheFirst) {
  ui->FindChild("Ingame")->SetActive(true);  // the counters are created with their screen
  auto* level = ui->FindChild("Ingame/Level")->GetComponent<tidewell::IngameLevel>();
  ASSERT_NE(level, nullptr);
  std::set<const tw::GradientPreset*> distinct;
  for (int w = 1; w <= 4; ++w) {
    ASSERT_NE(level->WorldGradient(w), nullptr) << w;
    distinct.insert(level->WorldGradient(w));
  }
  EXPECT_EQ(distinct.size(), 4u);
  EXPECT_EQ(level->WorldGradient(5), level->WorldGradient(1));
}

// The run controller ignores a touch over a user-interface element, so nothing on the title or
// the in-game screen may catch one, or the run could not be started or steered there.
TEST_F(HudContentTest, TitleAndInGameScreensLetTouchesThrough) {
  for (const char* path : {"Ingame", "Main/PreGame"}) {
    std::vector<tw::Graphic*> graphics;
    ui->FindChild(path)->GetComponentsInChildren<tw::Graphic>(graphics, true);
    EXPECT_FALSE(graphics.empty()) << path;
    for (tw::Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << path << ": " << g->gameObject().Name();
  }
}

TEST_F(HudContentTest, EverySpriteNamedExists) {
  std::vector<tw::UiImage*> images;
  ui->GetComponentsInChildren<tw::UiImage>(images, true);
  for (tw::UiImage* image : images) {
    if (image->Sprite().empty()) continue;
    EXPECT_NE(tw::Sprite::Find(image->Sprite()), nullptr) << image->Sprite();
  }
  std::vector<tw::SpriteRenderer*> sprites;
  hand->GetComponentsInChildren<tw::SpriteRenderer>(sprites, true);
  EXPECT_GE(sprites.size(), 3u);
  for (tw::SpriteRenderer* s : sprites) EXPECT_NE(s->GetSprite(), nullptr) << s->gameObject().Name();
}

TEST_F(HudContentTest, LongestTextsFitTheirRectangles) {
  for (const char* path : {"Ingame", "Main/ScoreEnd"}) ui->FindChild(path)->SetActive(true);
  struct Case {
    const char* path;
    const char* text;
  } cases[] = {
      {"Ingame/Score", "99999<sprite=1>"},       {"Ingame/Level", "= 10000"},
      {"Main/PreGame/Title", "TIDEWELL"},        {"Main/ScoreEnd/Points", "99999"},
      {"Main/ScoreEnd/ScoreHigh/Text", "99999"},
  };
  canvases.Layout();
  float ppu = ui->GetComponent<tw::Canvas>()->ScaleFactor();
  for (const Case& c : cases) {
    auto* text = At(c.path)->GetComponent<tw::TextGraphic>();
    ASSERT_NE(text, nullptr) << c.path;
    text->SetText(c.text);
    text->UpdateLayout(ppu);
    tw::Vec2 room = text->rectTransform().Size();
    EXPECT_EQ(text->Layout().lineCount, 1) << c.path;
    EXPECT_LE(text->Layout().preferredSize.x, room.x) << c.path;
    EXPECT_LE(text->Layout().preferredSize.y, room.y * 1.05f) << c.path;
  }
  hand->SetActive(true);
  auto* hint = hand->FindChild("Hint/Text")->GetComponent<tw::Text>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetText(), "touch and hold to swim");
  hint->UpdateLayout(1);
  EXPECT_LE(hint->Layout().preferredSize.x, hint->rectTransform().Size().x);
}

TEST_F(HudContentTest, TutorialHandWaitsHiddenForTheRunController) {
  EXPECT_NE(hand->GetComponent<tidewell::HandAnimation>(), nullptr);
  EXPECT_FALSE(hand->ActiveSelf());  // the run controller shows it for a new player
  EXPECT_NE(hand->FindChild("Finger/Hand"), nullptr);
  EXPECT_NE(hand->FindChild("Finger/Touch"), nullptr);
}

}  // namespace
