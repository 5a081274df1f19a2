// Drawing texts and images: gradient colours per character, icons, layouts made once per change,
// and steady frames that allocate nothing.
#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/ui/color_gradient.h"
#include "engine/ui/icon_sheet.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/support/allocation_counter.h"
#include "ui_content_fixture.h"
#include "ui_test_scene.h"

namespace {

using tw::Color;
using tw::Vec2;

// Vertices hold each channel as a byte, so 255 becomes 1.0 and 128 about 0.502.
Color VertexColor(const tw::Vertex& v) { return {v.r / 255.0f, v.g / 255.0f, v.b / 255.0f, v.a / 255.0f}; }

// One byte step is about 0.004, so the tolerance of 0.01 lets an alpha of 0.5 pass whether it was
// stored as 127 or 128.
void ExpectColor(const tw::Vertex& v, Color c, const char* what) {
  Color got = VertexColor(v);
  EXPECT_NEAR(got.r, c.r, 0.01f) << what;
  EXPECT_NEAR(got.g, c.g, 0.01f) << what;
  EXPECT_NEAR(got.b, c.b, 0.01f) << what;
  EXPECT_NEAR(got.a, c.a, 0.01f) << what;
}

// The view is 540 pixels wide against the canvas reference of 1080, so one canvas unit is half a
// pixel in the sizes checked below.
class TextDraw : public ui_test::UiScene {
 protected:
  // The base class has built the runtime, system and view by now, which MakeCanvas needs because
  // it runs a layout at once.
  TextDraw() { root = &MakeCanvas()->gameObject(); }
  tw::RichText* MakeText(const char* s, Vec2 size = {600, 100}) {
    tw::GameObject* g = Box("Text", root, {0, 0}, size);
    auto* t = g->AddComponent<tw::RichText>();
    t->SetText(s);
    return t;
  }
  ui_test::UiContent content;
  tw::GameObject* root = nullptr;
  tw::DrawList list;
};

// Each character is a quad of four vertices, so A owns vertices 0 to 3 and B owns 4 to 7. The
// expected alpha of 0.5 comes from the text's colour, since both colours of Sun are opaque.
TEST_F(TextDraw, GradientCornersColourEachCharacter) {
  tw::RichText* t = MakeText("<gradient=\"Sun\">A</gradient>B");
  t->color = {1, 1, 1, 0.5f};
  system.Draw(list);
  ASSERT_EQ(list.Vertices().size(), 8u);  // two quads
  // Corners in order lower-left, upper-left, upper-right, lower-right; Sun is yellow over red.
  ExpectColor(list.Vertices()[0], {1, 0, 0, 0.5f}, "A lower-left");
  ExpectColor(list.Vertices()[1], {1, 1, 0, 0.5f}, "A upper-left");
  ExpectColor(list.Vertices()[2], {1, 1, 0, 0.5f}, "A upper-right");
  ExpectColor(list.Vertices()[3], {1, 0, 0, 0.5f}, "A lower-right");
  ExpectColor(list.Vertices()[4], {1, 1, 1, 0.5f}, "B");
  // Screen y grows downwards: the upper corners have the smaller y.
  EXPECT_LT(list.Vertices()[1].y, list.Vertices()[0].y);

  // Clearing first makes the indices below count from the new draw, with B again at vertex 4.
  list.Clear();
  ASSERT_TRUE(t->SetGradientPreset("Four"));  // the component's preset colours the rest
  system.Draw(list);
  ExpectColor(list.Vertices()[4], {0, 0, 1, 0.5f}, "B lower-left");
  ExpectColor(list.Vertices()[6], {0, 1, 0, 0.5f}, "B upper-right");
  // An unknown name returns false and also removes the preset set before, so the text does not
  // keep Four.
  EXPECT_FALSE(t->SetGradientPreset("Moon"));
  EXPECT_EQ(t->GradientPresetOf(), nullptr);
}

// The icon takes the alpha of 0.25 but not the red: its sprite keeps its own colours. The digit
// and the icon use different textures, which is why two commands are expected.
TEST_F(TextDraw, IconsUseTheirSpriteAndTheTextsAlpha) {
  tw::RichText* t = MakeText("3<sprite=1>");
  t->color = {1, 0, 0, 0.25f};
  system.Draw(list);
  ASSERT_EQ(list.Commands().size(), 2u);
  EXPECT_EQ(list.Commands()[1].texture, tw::TextureId{7});  // "wide" of the fake library
  ExpectColor(list.Vertices()[4], {1, 1, 1, 0.25f}, "icon");
  // 64 x 32: twice as wide as tall on screen.
  float w = list.Vertices()[6].x - list.Vertices()[4].x, h = list.Vertices()[4].y - list.Vertices()[5].y;
  EXPECT_NEAR(w, 2 * h, 0.01f);
}

// The fixture's icon sheet maps "$" to a picture. With the switch off the character stays a
// character, marked by icon -1; switching it on must reach the parsed items by the next draw.
TEST_F(TextDraw, GlyphPicturesOnlyWhereSwitchedOn) {
  tw::RichText* t = MakeText("$1-2");
  system.Draw(list);
  EXPECT_EQ(t->Parsed().items[0].icon, -1);
  t->SetGlyphIcons(true);
  system.Draw(list);
  EXPECT_EQ(t->Parsed().items[0].icon, tw::IconSheet::GlyphIcon('$'));
}

// The steps run in order on one text and their changes add up, so each expected count includes the
// layouts before it. Inserting or moving a step shifts the counts that follow.
TEST_F(TextDraw, LayoutIsRedoneOnlyWhenSomethingChanged) {
  tw::RichText* t = MakeText("12<sprite=0>");
  auto* rect = t->gameObject().GetComponent<tw::RectTransform>();
  struct Step {
    const char* what;
    // The lambdas capture nothing, so they fit a plain function pointer; whatever they change is
    // passed in.
    void (*change)(tw::RichText*, tw::RectTransform*, tw::CanvasView&);
    int layouts;  // expected count after the change and a draw
  } steps[] = {
      {"first draw", [](tw::RichText*, tw::RectTransform*, tw::CanvasView&) {}, 1},
      {"nothing", [](tw::RichText*, tw::RectTransform*, tw::CanvasView&) {}, 1},
      {"same text", [](tw::RichText* x, tw::RectTransform*, tw::CanvasView&) { x->SetText("12<sprite=0>"); },
       1},
      {"moved", [](tw::RichText*, tw::RectTransform* r, tw::CanvasView&) { r->anchoredPosition.x += 30; }, 1},
      {"colour", [](tw::RichText* x, tw::RectTransform*, tw::CanvasView&) { x->color.a = 0.5f; }, 1},
      {"new text", [](tw::RichText* x, tw::RectTransform*, tw::CanvasView&) { x->SetText("13<sprite=0>"); },
       2},
      {"resized", [](tw::RichText*, tw::RectTransform* r, tw::CanvasView&) { r->sizeDelta.x = 500; }, 3},
      {"font size", [](tw::RichText* x, tw::RectTransform*, tw::CanvasView&) { x->SetFontSize(60); }, 4},
      {"screen",
       [](tw::RichText*, tw::RectTransform*, tw::CanvasView& v) { v = tw::CanvasView::Screen(1080, 1920); },
       5},
  };
  // The view passed here is the fixture's own, which the system's view source copies from, so the
  // "screen" step takes effect at the next draw. It doubles the canvas scale from 0.5 to 1.
  for (const Step& s : steps) {
    s.change(t, rect, view);
    list.Clear();
    system.Draw(list);
    EXPECT_EQ(t->LayoutCount(), s.layouts) << s.what;
  }
}

// The scene mixes the cases that could allocate: text with icons, a text set again each frame, an
// image with a sprite and one without. Icon 2 names a sprite the fake library lacks, so a failed
// look-up is covered as well.
TEST_F(TextDraw, SteadyFramesAllocateNothing) {
  MakeText("Collect 10<sprite=0> in <sprite=2>");
  tw::RichText* counter = MakeText("0");
  tw::GameObject* bar = Box("Bar", root, {0, -300}, {500, 100});
  bar->AddComponent<tw::UiImage>()->SetSprite("square");
  Box("Back", root, {0, 300}, {500, 100})->AddComponent<tw::UiImage>();
  auto frame = [&] {
    runtime.Frame(1.0f / 60);
    list.Clear();
    system.Draw(list);
  };
  // The first frames may allocate while layouts are made and buffers grow, so counting starts
  // after them.
  for (int i = 0; i < 5; ++i) frame();
  long before = tidewell::testing::AllocationCount();
  for (int i = 0; i < 100; ++i) {
    counter->SetText("0");  // the same text every frame, as counters do
    frame();
  }
  EXPECT_EQ(tidewell::testing::AllocationCount() - before, 0);
  // Guards against passing with an empty scene, which would allocate nothing either.
  EXPECT_GT(list.TriangleCount(), 0);
}

TEST_F(TextDraw, ImagesFillTheirRectangleWithSpriteOrColour) {
  tw::GameObject* g = Box("Image", root, {0, 0}, {200, 100});
  auto* image = g->AddComponent<tw::UiImage>();
  image->color = {0, 1, 0, 1};
  system.Draw(list);
  ASSERT_EQ(list.Commands().size(), 1u);
  EXPECT_FALSE(list.Commands()[0].texture);                              // a plain colour
  EXPECT_NEAR(list.Vertices()[2].x - list.Vertices()[0].x, 100, 1e-3f);  // 200 units at scale 0.5

  list.Clear();
  image->SetSprite("square");
  // The box is 200 x 100 units and the sprite 32 x 32, so the largest square that fits is 100
  // units wide, or 50 pixels.
  image->preserveAspect = true;
  system.Draw(list);
  EXPECT_EQ(list.Commands()[0].texture, tw::TextureId{8});
  EXPECT_NEAR(list.Vertices()[2].x - list.Vertices()[0].x, 50, 1e-3f);  // square in a 2:1 box

  list.Clear();
  image->SetAlpha(0);  // fully transparent: nothing drawn, still a raycast target
  system.Draw(list);
  EXPECT_EQ(list.Vertices().size(), 0u);
  // The point is the centre of the 540 x 960 screen, where the box lies.
  EXPECT_EQ(system.Raycast({270, 480}), g);
}

}  // namespace
