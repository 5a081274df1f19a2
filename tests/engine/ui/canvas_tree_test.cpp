// The canvas walks keep a flat copy of each canvas's tree: whatever changes after a walk (children,
// components, switching on and off, moving between canvases) must reach the next layout, pick and
// draw, and nothing freed may be touched.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/draw_list.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_image.h"
#include "ui_test_scene.h"

namespace {

using tw::Vec2;
using ui_test::UiScene;

// Screen pixels of a canvas point: the screen is 540 x 960 at scale 0.5.
Vec2 Pixel(Vec2 canvas) { return {270 + canvas.x * 0.5f, 480 - canvas.y * 0.5f}; }

class CanvasTreeWalks : public UiScene {
 protected:
  CanvasTreeWalks() { root = &MakeCanvas()->gameObject(); }
  tw::GameObject* Picture(const char* name, tw::GameObject* parent, Vec2 pos, Vec2 size) {
    tw::GameObject* g = Box(name, parent, pos, size);
    g->AddComponent<tw::UiImage>();
    return g;
  }
  tw::GameObject* Pick(Vec2 canvas) {
    system.Layout();
    return system.Raycast(Pixel(canvas));
  }
  // Every laid-out element sits where its own chain of parents puts it.
  void ExpectLaidOut(const tw::GameObject* g) {
    const tw::RectTransform* rect = g->GetComponent<tw::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(g->transform().LocalPosition().xy(), rect->LayoutLocalPosition()) << g->Name();
  }
  tw::GameObject* root = nullptr;
};

TEST_F(CanvasTreeWalks, ChangesAfterAWalkReachTheNextOne) {
  tw::GameObject* panel = Picture("Panel", root, {0, 0}, {400, 400});
  EXPECT_EQ(Pick({0, 0}), panel);

  // A child added later is laid out and picked (drawn over its parent).
  tw::GameObject* badge = Picture("Badge", panel, {50, 0}, {100, 100});
  EXPECT_EQ(Pick({50, 0}), badge);
  ExpectLaidOut(badge);

  // Switched off and on again between picks.
  badge->SetActive(false);
  EXPECT_EQ(Pick({50, 0}), panel);
  badge->SetActive(true);
  EXPECT_EQ(Pick({50, 0}), badge);
  // The parent switched off hides the child with it.
  panel->SetActive(false);
  EXPECT_EQ(Pick({50, 0}), nullptr);
  panel->SetActive(true);

  // A graphic switched off, or no longer a target, is passed over; one marked for destruction too.
  auto* image = badge->GetComponent<tw::UiImage>();
  image->SetEnabled(false);
  EXPECT_EQ(Pick({50, 0}), panel);
  image->SetEnabled(true);
  image->raycastTarget = false;
  EXPECT_EQ(Pick({50, 0}), panel);
  image->raycastTarget = true;
  tw::GameObject::Destroy(image);
  EXPECT_EQ(Pick({50, 0}), panel);
  runtime.Frame(1.0f / 60);
  EXPECT_EQ(Pick({50, 0}), panel);
  badge->AddComponent<tw::UiImage>();
  EXPECT_EQ(Pick({50, 0}), badge);

  // A rectangle added to a plain object takes part in the layout from then on.
  tw::GameObject* plain = tw::GameObject::Create("Plain", panel);
  plain->AddComponent<tw::UiImage>();  // adds its RectTransform
  plain->GetComponent<tw::RectTransform>()->anchoredPosition = {-120, 0};
  EXPECT_EQ(Pick({-120, 0}), plain);
  ExpectLaidOut(plain);

  // The badge destroyed with its object: nothing freed is walked (AddressSanitizer would see it).
  tw::GameObject::Destroy(badge);
  runtime.Frame(1.0f / 60);
  EXPECT_EQ(Pick({50, 0}), panel);
}

TEST_F(CanvasTreeWalks, ElementsMovedBetweenCanvasesAndCanvasesMadeInsideFollow) {
  tw::GameObject* other = &MakeCanvas("Other")->gameObject();  // drawn over the first
  tw::GameObject* card = Picture("Card", root, {0, 0}, {200, 200});
  tw::GameObject* cover = Picture("Cover", other, {0, 300}, {100, 100});
  EXPECT_EQ(Pick({0, 0}), card);
  EXPECT_EQ(Pick({0, 300}), cover);

  card->SetParent(other, false);
  card->GetComponent<tw::RectTransform>()->anchoredPosition = {0, 300};
  EXPECT_EQ(Pick({0, 300}), card);  // a later child of the other canvas now
  EXPECT_EQ(Pick({0, 0}), nullptr);
  ExpectLaidOut(card);

  // A canvas made on an element walks its subtree itself: it is no longer laid out twice, and
  // stays in place and pickable.
  tw::GameObject* holder = Box("Holder", root, {0, -300}, {300, 300});
  tw::GameObject* inner = Picture("Inner", holder, {0, 0}, {100, 100});
  EXPECT_EQ(Pick({0, -300}), inner);
  holder->AddComponent<tw::Canvas>();
  EXPECT_EQ(Pick({0, -300}), inner);
  ExpectLaidOut(inner);
  EXPECT_EQ(system.Canvases().size(), 3u);
}

TEST_F(CanvasTreeWalks, MaskClipsEndWithTheirSubtreeWhateverIsSwitchedOff) {
  // Window (masked) > [Inside, Last]; then Outside, a sibling of the window drawn unclipped.
  tw::GameObject* window = Box("Window", root, {0, 0}, {200, 200});
  window->AddComponent<tw::RectMask>();
  tw::GameObject* inside = Picture("Inside", window, {0, 0}, {100, 100});
  tw::GameObject* last = Picture("Last", window, {0, 0}, {50, 50});
  tw::GameObject* nested = Box("Nested", last, {0, 0}, {40, 40});
  nested->AddComponent<tw::RectMask>();
  Picture("Deep", nested, {0, 0}, {10, 10});
  Picture("Outside", root, {300, 0}, {100, 100});

  struct Case {
    bool insideOn, lastOn;
    int clippedQuads;  // pictures drawn under the window's mask (and the nested one)
  };
  for (const Case& c :
       {Case{true, true, 3}, Case{true, false, 1}, Case{false, true, 2}, Case{false, false, 0}}) {
    inside->SetActive(c.insideOn);
    last->SetActive(c.lastOn);
    tw::DrawList list;
    system.Draw(list);
    const std::string what =
        std::string("inside ") + (c.insideOn ? "on" : "off") + ", last " + (c.lastOn ? "on" : "off");
    int clipped = 0;
    for (const tw::DrawCommand& cmd : list.Commands()) clipped += cmd.clipped ? cmd.vertexCount / 4 : 0;
    EXPECT_EQ(clipped, c.clippedQuads) << what;
    ASSERT_FALSE(list.Commands().empty()) << what;
    EXPECT_FALSE(list.Commands().back().clipped) << what << ": the sibling after the window is not clipped";
  }
}

}  // namespace
