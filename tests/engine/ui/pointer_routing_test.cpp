// Presses go to the topmost raycast target's handler: buttons, toggles, masks, switched-off parts.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "ui_test_scene.h"

namespace {

using tw::Vec2;
using ui_test::UiScene;

// Pointer positions: screen pixels from the top-left. The screen is 540 x 960 at scale 0.5, so an
// element at canvas (x, y) from the centre is at pixel (270 + x / 2, 480 - y / 2).
Vec2 Pixel(Vec2 canvas) { return {270 + canvas.x * 0.5f, 480 - canvas.y * 0.5f}; }

class PointerRouting : public UiScene {
 protected:
  PointerRouting() { root = &MakeCanvas()->gameObject(); }
  tw::Button* MakeButton(const char* name, tw::GameObject* parent, Vec2 pos, Vec2 size, int* clicks) {
    tw::GameObject* g = Box(name, parent, pos, size);
    g->AddComponent<tw::UiImage>();
    auto* b = g->AddComponent<tw::Button>();
    b->onClick.Add([clicks] { ++*clicks; });
    return b;
  }
  void Click(Vec2 canvas, int finger = 0) {
    system.Layout();
    system.PointerDown(finger, Pixel(canvas));
    system.PointerUp(finger, Pixel(canvas));
  }
  tw::GameObject* root = nullptr;
};

TEST_F(PointerRouting, ClickGoesToTheTopmostElementOnly) {
  int under = 0, over = 0;
  MakeButton("Under", root, {0, 0}, {400, 400}, &under);
  tw::Button* top = MakeButton("Over", root, {100, 0}, {200, 200}, &over);  // later sibling: drawn over
  Click({150, 0});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  Click({-150, 0});  // only the lower one is there
  EXPECT_EQ(under, 1);

  // Not a raycast target: presses pass through to what lies below.
  top->TargetGraphic()->raycastTarget = false;
  Click({150, 0});
  EXPECT_EQ(under, 2);
  EXPECT_EQ(over, 1);
  // Switched off: the same.
  top->TargetGraphic()->raycastTarget = true;
  top->gameObject().SetActive(false);
  Click({150, 0});
  EXPECT_EQ(under, 3);
}

TEST_F(PointerRouting, ChildrenDrawOverTheirParentAndPassPressesUp) {
  int clicks = 0;
  tw::Button* b = MakeButton("Button", root, {0, 0}, {300, 100}, &clicks);
  tw::GameObject* label = Box("Label", &b->gameObject(), {0, 0}, {200, 80});
  auto* text = label->AddComponent<tw::Text>();
  text->raycastTarget = true;  // hit first, but has no handler: the button above it takes the press
  system.Layout();
  EXPECT_EQ(system.Raycast(Pixel({0, 0})), label);
  Click({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, ClickNeedsTheReleaseOverTheSameElement) {
  int clicks = 0;
  tw::Button* b = MakeButton("Button", root, {0, 0}, {200, 200}, &clicks);
  system.Layout();
  system.PointerDown(0, Pixel({0, 0}));
  EXPECT_TRUE(b->IsPressed());
  EXPECT_EQ(b->TargetGraphic()->Tint(), b->pressedColor);
  system.PointerUp(0, Pixel({300, 0}));  // dragged off
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->IsPressed());
  EXPECT_EQ(b->TargetGraphic()->Tint(), b->normalColor);

  // Another finger's release does not end this finger's press.
  system.PointerDown(0, Pixel({0, 0}));
  system.PointerUp(1, Pixel({0, 0}));
  EXPECT_TRUE(b->IsPressed());
  system.PointerUp(0, Pixel({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, NonInteractableButtonsTakePressesButDoNotClick) {
  int under = 0, clicks = 0;
  MakeButton("Under", root, {0, 0}, {400, 400}, &under);
  tw::Button* b = MakeButton("Button", root, {0, 0}, {200, 200}, &clicks);
  b->SetInteractable(false);
  EXPECT_EQ(b->TargetGraphic()->Tint(), b->disabledColor);
  Click({0, 0});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(under, 0);  // the press was still this button's
  b->SetInteractable(true);
  Click({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, ToggleFlipsAndReportsChanges) {
  tw::GameObject* g = Box("Toggle", root, {0, 0}, {200, 200});
  g->AddComponent<tw::UiImage>();
  tw::GameObject* check = Box("Check", g, {0, 0}, {50, 50});
  auto* t = g->AddComponent<tw::Toggle>();
  t->SetGraphic(check);
  std::vector<bool> changes;
  t->onValueChanged.Add([&](bool on) { changes.push_back(on); });
  Click({0, 0});
  EXPECT_FALSE(t->IsOn());
  EXPECT_FALSE(check->ActiveSelf());  // the check mark goes with the state
  t->SetIsOn(false);                  // no change: no call
  t->SetIsOn(true);
  t->SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_FALSE(t->IsOn());
  t->SetIsOn(true);
  EXPECT_TRUE(check->ActiveSelf());
  Click({0, 0});  // the check mark itself is not a target: the click still reaches the toggle
  EXPECT_FALSE(t->IsOn());
}

TEST_F(PointerRouting, MasksClipHitsOfTheirChildren) {
  tw::GameObject* window = Box("Window", root, {0, 0}, {200, 200});
  window->AddComponent<tw::RectMask>();
  int clicks = 0;
  MakeButton("Wide", window, {0, 0}, {600, 100}, &clicks);
  Click({250, 0});  // on the button, but outside the mask
  EXPECT_EQ(clicks, 0);
  Click({50, 0});
  EXPECT_EQ(clicks, 1);
}

class Recorder : public tw::Component, public tw::PointerHandler {
 public:
  std::vector<const char*> calls;
  bool destroyOnUp = false;
  void OnPointerDown(const tw::PointerEvent&) override { calls.push_back("down"); }
  void OnPointerUp(const tw::PointerEvent&) override {
    calls.push_back("up");
    if (destroyOnUp) tw::GameObject::Destroy(&gameObject());
  }
  void OnPointerClick(const tw::PointerEvent&) override { calls.push_back("click"); }
};

TEST_F(PointerRouting, HandlersThatRemoveThemselvesGetNoClick) {
  tw::GameObject* g = Box("Sprayer", root, {0, 0}, {200, 200});
  g->AddComponent<tw::UiImage>();
  auto* r = g->AddComponent<Recorder>();
  Click({0, 0});
  EXPECT_EQ(r->calls, (std::vector<const char*>{"down", "up", "click"}));
  r->calls.clear();
  r->destroyOnUp = true;
  Click({0, 0});
  EXPECT_EQ(r->calls, (std::vector<const char*>{"down", "up"}));
}

TEST_F(PointerRouting, SwitchingOffDropsThePressedLook) {
  int clicks = 0;
  tw::Button* b = MakeButton("Button", root, {0, 0}, {200, 200}, &clicks);
  system.Layout();
  system.PointerDown(0, Pixel({0, 0}));
  b->gameObject().SetActive(false);
  EXPECT_FALSE(b->IsPressed());
  b->gameObject().SetActive(true);
  system.PointerUp(0, Pixel({0, 0}));
  EXPECT_EQ(clicks, 1);  // the same press, released over it: a click, since it is on again
}

}  // namespace
