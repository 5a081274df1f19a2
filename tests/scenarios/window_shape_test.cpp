// A desktop window changing shape while the game runs: the pre-game title and the tutorial's hint
// stay whole on screen, and the camera's zoom keeps its place in the zoom table.
#include <algorithm>
#include <limits>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/text.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

struct ScreenBox {
  float x0 = std::numeric_limits<float>::max(), y0 = x0;
  float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
  bool Empty() const { return x0 > x1; }
};

// Where the text's characters are drawn, in screen pixels (origin top-left).
ScreenBox DrawnBox(const char* path) {
  ScreenBox box;
  tw::GameObject* g = tw::GameObject::Find(path);
  if (!g) return box;
  auto* text = g->GetComponent<tw::TextGraphic>();
  auto* canvas = g->GetComponentInParent<tw::Canvas>();
  if (!text || !canvas) return box;
  const tw::Affine m = canvas->WorldToScreen() * g->transform().LocalToWorld();
  for (const tw::LaidItem& it : text->Layout().items) {
    const tw::UiRect& b = it.box;
    for (tw::Vec2 corner : {tw::Vec2{b.x, b.y}, tw::Vec2{b.x + b.width, b.y + b.height}}) {
      const tw::Vec2 p = m.Apply(corner);
      box.x0 = std::min(box.x0, p.x), box.x1 = std::max(box.x1, p.x);
      box.y0 = std::min(box.y0, p.y), box.y1 = std::max(box.y1, p.y);
    }
  }
  return box;
}

class WindowShapeTest : public ScenarioTest {
 protected:
  void TearDown() override { tw::Screen::Reset(); }

  void Resize(int w, int h) {
    tw::Screen::SetSize(w, h);
    Step(3);
    // Headless frames do not draw; texts are laid out when drawn.
    tw::DrawList list;
    if (tw::CanvasSystem* ui = tw::CanvasSystem::TryCurrent()) ui->Draw(list);
  }
  void ExpectInside(const char* path, int w, int h) {
    const ScreenBox b = DrawnBox(path);
    ASSERT_FALSE(b.Empty()) << path << " draws nothing";
    EXPECT_GE(b.x0, 0) << path << " at " << w << "x" << h;
    EXPECT_LE(b.x1, w) << path << " at " << w << "x" << h;
    EXPECT_GE(b.y0, 0) << path << " at " << w << "x" << h;
    EXPECT_LE(b.y1, h) << path << " at " << w << "x" << h;
  }
};

constexpr const char* Title = "/UI/Main/Title/Text";
constexpr const char* Hint = "/Game/TutorialHand/Hint/Text";

TEST_F(WindowShapeTest, TitleAndHintStayOnScreenWhenTheWindowNarrows) {
  Boot();
  ASSERT_TRUE(HandShown());
  Resize(540, 960);
  // The view is fitted to the design width: on a window narrower than 9:16 the hint takes the same
  // share of the window's width as on a 9:16 one (whatever the font's metrics).
  const ScreenBox designHint = DrawnBox(Hint);
  const float share = (designHint.x1 - designHint.x0) / 540.0f;
  const std::pair<int, int> sizes[] = {{432, 960}, {360, 840}, {540, 960}};
  for (auto [w, h] : sizes) {
    Resize(w, h);
    ExpectInside(Title, w, h);
    ExpectInside(Hint, w, h);
    const ScreenBox hint = DrawnBox(Hint);
    EXPECT_NEAR((hint.x1 - hint.x0) / static_cast<float>(w), share, 0.01f) << w << "x" << h;
  }
}

TEST_F(WindowShapeTest, ANarrowedWindowShowsWhatAWindowOpenedNarrowShows) {
  tw::Screen::SetSize(360, 840);
  Boot();
  const float openedNarrow = camera().camera()->OrthographicSize();
  Restart();
  tw::Screen::Reset();
  Boot();
  Resize(360, 840);
  EXPECT_NEAR(camera().camera()->OrthographicSize(), openedNarrow, 1e-4);
}

TEST_F(WindowShapeTest, ZoomKeepsItsPlaceInTheTableAcrossAShapeChange) {
  BootAndStart();
  PerfectUpTo(2);
  StepSeconds(3);  // the zoom to level 0's size has finished
  const float fraction = camera().ZoomFractionNow();
  EXPECT_NEAR(fraction, CameraController::ZoomFraction(game().CurrentLevel()), 1e-4);
  Resize(360, 840);
  // The narrow shape's range (the rig's orthographic size is 8), and the same place in it.
  EXPECT_NEAR(camera().OrthoSize().min, 0.5625f / (360.0f / 840.0f) * 0.5f * 8, 1e-4);
  EXPECT_NEAR(camera().ZoomFractionNow(), fraction, 1e-6);
  EXPECT_NEAR(camera().camera()->OrthographicSize(), camera().WantedOrthographicSize(game().CurrentLevel()),
              1e-4);
}

}  // namespace
}  // namespace tidewell::testing
