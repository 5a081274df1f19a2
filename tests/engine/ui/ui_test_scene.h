// A runtime with a canvas system over a fixed screen, and helpers that build elements.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/rect_transform.h"

namespace ui_test {

class UiScene : public ::testing::Test {
 protected:
  UiScene() {
    system.SetViewSource([this](tw::CanvasView& v) { v = view; });
  }
  ~UiScene() override { runtime.DestroyAll(); }

  /// An Overlay canvas on a root object, reference 1080 x 1920 matching the width.
  tw::Canvas* MakeCanvas(const char* name = "UI", tw::CanvasRenderMode mode = tw::CanvasRenderMode::Overlay) {
    tw::GameObject* g = tw::GameObject::Create(name);
    g->AddComponent<tw::RectTransform>();
    auto* c = g->AddComponent<tw::Canvas>();
    c->renderMode = mode;
    system.Layout();
    return c;
  }

  /// An element under `parent` with its rectangle set.
  tw::GameObject* Element(const char* name, tw::GameObject* parent, tw::Vec2 anchorMin, tw::Vec2 anchorMax,
                          tw::Vec2 pivot, tw::Vec2 position, tw::Vec2 sizeDelta) {
    tw::GameObject* g = tw::GameObject::Create(name, parent);
    auto* rect = g->AddComponent<tw::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = sizeDelta;
    return g;
  }
  /// A centred element of `size` at `position` from its parent's centre.
  tw::GameObject* Box(const char* name, tw::GameObject* parent, tw::Vec2 position, tw::Vec2 size) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }

  tw::Runtime runtime;
  tw::CanvasSystem system{runtime};
  tw::CanvasView view = tw::CanvasView::Screen(540, 960);
};

inline void ExpectNear(tw::Vec2 actual, tw::Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace ui_test
