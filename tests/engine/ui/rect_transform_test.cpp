// Canvas scaling and rect transform placement: corners under anchors and pivots on two screens.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"
#include "ui_test_scene.h"

namespace {

using tw::Vec2;
using ui_test::ExpectNear;
using ui_test::UiScene;

TEST(CanvasScaleFactor, BlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vec2 screen;
    float match;
    float expected;
  } cases[] = {
      {{540, 960}, 0, 0.5f},
      {{1080, 1920}, 0, 1},
      {{1080, 2340}, 0, 1},
      {{1080, 2340}, 1, 2340.0f / 1920},
      {{720, 1920}, 0.5f, std::sqrt((720.0f / 1080) * 1.0f)},
      {{0, 960}, 0, 1},  // a screen without a size leaves the canvas unscaled
  };
  for (const Case& c : cases)
    EXPECT_NEAR(tw::CanvasScaleFactor(c.screen, {1080, 1920}, c.match), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

using RectTransformCorners = UiScene;

TEST_F(RectTransformCorners, FollowAnchorsAndPivotOnTwoScreens) {
  // World units of an Overlay canvas are screen pixels from the lower-left corner.
  struct Screen {
    int w, h;
    Vec2 topRightLl, topRightUr, stretchLl, stretchUr, childLl;
  } screens[] = {
      // 540 x 960: scale 0.5, the canvas is 1080 x 1920 units.
      {540, 960, {430, 895}, {530, 945}, {10, 5}, {530, 485}, {435, 900}},
      // 1080 x 2340: scale 1, the canvas is 1080 x 2340 units (taller, same width).
      {1080, 2340, {860, 2210}, {1060, 2310}, {20, 10}, {1060, 1180}, {870, 2220}},
  };
  tw::Canvas* canvas = MakeCanvas();
  tw::GameObject* root = &canvas->gameObject();
  // Pinned to the top-right corner, 20 in and 30 down.
  tw::GameObject* corner = Element("Corner", root, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
  // Across the lower half, 20 in on each side, standing 10 above the bottom.
  tw::GameObject* band = Element("Band", root, {0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {-40, 0});
  // At the lower-left corner of the pinned one, 10 in each way.
  tw::GameObject* child = Element("Child", corner, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});

  for (const Screen& s : screens) {
    view = tw::CanvasView::Screen(s.w, s.h);
    system.Layout();
    auto c = corner->GetComponent<tw::RectTransform>()->GetWorldCorners();
    ExpectNear(c[0], s.topRightLl, "pinned lower-left");
    ExpectNear(c[2], s.topRightUr, "pinned upper-right");
    auto b = band->GetComponent<tw::RectTransform>()->GetWorldCorners();
    ExpectNear(b[0], s.stretchLl, "band lower-left");
    ExpectNear(b[2], s.stretchUr, "band upper-right");
    ExpectNear(child->GetComponent<tw::RectTransform>()->GetWorldCorners()[0], s.childLl, "child lower-left");
    EXPECT_NEAR(canvas->Size().x, 1080, 1e-3f);
  }
}

TEST_F(RectTransformCorners, CameraCanvasFillsTheCameraView) {
  view = tw::CanvasView::WithCamera(540, 960, {3, 10, -10}, 0, 5);  // 5.625 x 10 world units
  tw::Canvas* canvas = MakeCanvas("UI", tw::CanvasRenderMode::Camera);
  tw::GameObject* box = Box("Box", &canvas->gameObject(), {108, 0}, {108, 192});
  auto c = box->GetComponent<tw::RectTransform>()->GetWorldCorners();
  // 1080 canvas units span 5.625 world units: 108 units are 0.5625.
  ExpectNear(c[0], {3 + 0.5625f - 0.28125f, 10 - 0.5f}, "lower-left");
  ExpectNear(c[2], {3 + 0.5625f + 0.28125f, 10 + 0.5f}, "upper-right");
  EXPECT_NEAR(canvas->transform().Position().z, 0, 1e-5f);  // 10 in front of the camera
  // On screen the element sits 54 pixels right of the centre (a tenth of 540) and is 54 wide.
  box->AddComponent<tw::UiImage>();
  system.Layout();
  EXPECT_EQ(system.Raycast({324, 480}), box);
  EXPECT_EQ(system.Raycast({349, 440}), box);  // 96 pixels tall: 432 to 528
  EXPECT_EQ(system.Raycast({295, 480}), nullptr);
  EXPECT_EQ(system.Raycast({324, 375}), nullptr);
}

TEST_F(RectTransformCorners, ScaledAndTurnedParentCarriesItsChildren) {
  tw::Canvas* canvas = MakeCanvas();
  tw::GameObject* panel = Box("Panel", &canvas->gameObject(), {0, 0}, {400, 400});
  panel->transform().SetLocalScale({2, 2, 1});
  panel->transform().SetLocalAngle(90);
  tw::GameObject* dot = Box("Dot", panel, {100, 0}, {20, 20});
  // Centre of the screen (270, 480); 100 units right, doubled, turned up: 200 units = 100 px up.
  auto c = dot->GetComponent<tw::RectTransform>()->GetWorldCorners();
  ExpectNear((c[0] + c[2]) * 0.5f, {270, 580}, "centre");
  EXPECT_NEAR(Vec2::Distance(c[0], c[1]), 20.0f, 1e-3f);  // 20 units x 2 x 0.5 px
}

TEST_F(RectTransformCorners, MovingTheTransformMovesTheAnchoredPosition) {
  tw::Canvas* canvas = MakeCanvas();
  tw::GameObject* box = Box("Box", &canvas->gameObject(), {10, 20}, {100, 100});
  auto* rect = box->GetComponent<tw::RectTransform>();
  system.Layout();
  EXPECT_EQ(box->transform().LocalPosition().x, 10);
  box->transform().SetLocalPosition(box->transform().LocalPosition() + tw::Vec3{50, 0, 0});  // a tween
  system.Layout();
  EXPECT_EQ(rect->anchoredPosition.x, 60);
  EXPECT_EQ(box->transform().LocalPosition().x, 60);
  rect->anchoredPosition.x = -5;  // and the other way round
  system.Layout();
  EXPECT_EQ(box->transform().LocalPosition().x, -5);
}

TEST_F(RectTransformCorners, SizeFollowsStretchedAnchorsAndSetSize) {
  tw::Canvas* canvas = MakeCanvas();
  tw::GameObject* bar =
      Element("Bar", &canvas->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {-80, 100});
  auto* rect = bar->GetComponent<tw::RectTransform>();
  EXPECT_EQ(rect->Size(), (Vec2{1000, 100}));
  rect->SetSize({500, 100});  // a progress bar at half
  EXPECT_EQ(rect->Size(), (Vec2{500, 100}));
  EXPECT_EQ(rect->sizeDelta, (Vec2{-580, 100}));
}

TEST_F(RectTransformCorners, TheCanvasLayoutPlacesEveryElementAsItsOwnChainWould) {
  tw::Canvas* canvas = MakeCanvas();
  tw::GameObject* root = &canvas->gameObject();
  // Stretched levels whose sizes depend on every parent above, a plain object in between (its
  // children have no parent rectangle), and a nested canvas placed from its parents.
  tw::GameObject* panel =
      Element("Panel", root, {0.1f, 0.2f}, {0.9f, 0.7f}, {0.3f, 0.6f}, {7, -3}, {-20, 10});
  tw::GameObject* strip = Element("Strip", panel, {0, 0.25f}, {1, 0.75f}, {0, 1}, {5, 5}, {-10, 0});
  tw::GameObject* cell = Element("Cell", strip, {0.5f, 0}, {0.75f, 1}, {1, 0}, {-2, 3}, {4, -6});
  tw::GameObject* plain = tw::GameObject::Create("Plain", cell);
  tw::GameObject* loose = Element("Loose", plain, {0.2f, 0.2f}, {0.8f, 0.9f}, {0.5f, 0.5f}, {1, 2}, {30, 40});
  tw::GameObject* nestedRoot = Element("Nested", strip, {0, 0}, {1, 1}, {0.5f, 0.5f}, {9, 9}, {-4, -4});
  nestedRoot->AddComponent<tw::Canvas>();
  tw::GameObject* inNested = Element("InNested", nestedRoot, {0.25f, 0}, {1, 0.5f}, {0, 0}, {3, 1}, {2, 2});
  const tw::GameObject* elements[] = {panel, strip, cell, loose, nestedRoot, inNested};
  for (int w : {540, 1080}) {
    view = tw::CanvasView::Screen(w, 960);
    system.Layout();
    for (const tw::GameObject* g : elements) {
      const tw::RectTransform* rect = g->GetComponent<tw::RectTransform>();
      const Vec2 expected = rect->LayoutLocalPosition();
      EXPECT_EQ(g->transform().LocalPosition().x, expected.x) << g->Name() << " on " << w;
      EXPECT_EQ(g->transform().LocalPosition().y, expected.y) << g->Name() << " on " << w;
    }
  }
}

}  // namespace
