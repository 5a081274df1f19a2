// What the render step puts on screen: drawing order by layer, order, depth and creation; culling by
// the view; batching into draw calls; overlays after the world.
#include <string>
#include <vector>

#include "engine/render/render_overlay.h"
#include "engine/render/sorting_layers.h"
#include "render_test_scene.h"

namespace {

using render_test::RenderScene;
using tw::Vec3;

// Runs whole frames and then inspects the draw list, the null renderer's counters or the number of
// visible renderers. Sprites made by the scene each own a texture, so a texture id tells which
// sprite a command drew, and DrawnTextures can be compared with the ids of the renderers in the
// expected order.
class RenderSystemTest : public RenderScene {
 protected:
  /// Texture ids of the last frame's commands, in drawing order.
  std::vector<uint32_t> DrawnTextures() const {
    // One entry per command, not per sprite: sprites batched together show up once.
    std::vector<uint32_t> ids;
    for (const tw::DrawCommand& c : system.LastFrame().Commands()) ids.push_back(c.texture.id);
    return ids;
  }
  static uint32_t Id(const tw::SpriteRenderer* r) { return r->GetSprite()->Texture().Texture().id; }
};

TEST_F(RenderSystemTest, SortsByLayerThenOrderThenDepthThenCreation) {
  MakeCamera();
  // The layers come from the content's own file, so the test first makes sure that the names it
  // relies on exist in the order it needs.
  ASSERT_GE(tw::SortingLayers::IndexOf("Player"), 0);
  ASSERT_LT(tw::SortingLayers::IndexOf("Background"), tw::SortingLayers::IndexOf("Player"));
  // Made in scrambled order; each has its own texture, so each is one command.
  auto* player = MakeSprite("player", MakeSprite(4, 4), {0, 0, 0}, "Player");
  auto* back = MakeSprite("back", MakeSprite(5, 5), {0, 0, 0}, "Background");
  auto* defaultHigh = MakeSprite("default 5", MakeSprite(6, 6), {0, 0, 0}, "Default", 5);
  auto* defaultLow = MakeSprite("default -2", MakeSprite(7, 7), {0, 0, 0}, "Default", -2);
  // The camera stands at z -10, so this sprite is 9 units away and the next one 13. The farther
  // one is drawn first and the nearer one covers it.
  auto* near = MakeSprite("near", MakeSprite(8, 8), {0, 0, -1}, "Lines");
  auto* far = MakeSprite("far", MakeSprite(9, 9), {0, 0, 3}, "Lines");
  auto* first = MakeSprite("tie first", MakeSprite(2, 2), {0, 0, 0}, "Effects");
  auto* second = MakeSprite("tie second", MakeSprite(3, 3), {0, 0, 0}, "Effects");
  // An unknown layer name falls back to Default, where order 1 puts this sprite between -2 and 5.
  auto* unknown = MakeSprite("unknown layer", MakeSprite(10, 10), {0, 0, 0}, "NoSuchLayer", 1);
  EXPECT_EQ(unknown->SortingLayerName(), "Default");
  Frame();
  std::vector<uint32_t> expected = {Id(back), Id(defaultLow), Id(unknown), Id(defaultHigh), Id(far),
                                    Id(near), Id(player),     Id(first),   Id(second)};
  EXPECT_EQ(DrawnTextures(), expected);
}

TEST_F(RenderSystemTest, CullsWhatLiesOutsideTheViewAndWhatIsOff) {
  MakeCamera(5);                           // view x -2.8125..2.8125, y -5..5
  const tw::Sprite* s = MakeSprite(1, 1);  // one unit square
  MakeSprite("inside", s, {0, 0, 0});
  MakeSprite("touching the edge", s, {3.3f, 0, 0});  // reaches x 2.8
  // Its left edge is at 3.4 - 0.5 = 2.9, just past the view's 2.8125.
  MakeSprite("outside", s, {3.4f, 0, 0});
  MakeSprite("far below", s, {0, -40, 0});
  auto* off = MakeSprite("switched off", s, {0, 1, 0});
  // Two separate switches are tested: this one turns off the whole object, SetEnabled below only
  // the component.
  off->gameObject().SetActive(false);
  auto* disabled = MakeSprite("disabled", s, {0, 2, 0});
  disabled->SetEnabled(false);
  MakeSprite("no sprite", nullptr, {0, 0, 0});
  Frame();
  EXPECT_EQ(system.VisibleRenderers(), 2);
  EXPECT_EQ(Stats().triangles, 4);

  off->gameObject().SetActive(true);
  disabled->SetEnabled(true);
  Frame();
  // The two switched back on join the first two; those outside the view and the one without a
  // sprite stay uncounted.
  EXPECT_EQ(system.VisibleRenderers(), 4);
}

TEST_F(RenderSystemTest, OneDrawCallPerRunOfTheSameTexture) {
  MakeCamera();
  const tw::Sprite* a = MakeSprite(4, 4);
  const tw::Sprite* b = MakeSprite(8, 8);
  MakeSprite("a1", a, {0, 0, 0}, "Default", 0);
  MakeSprite("a2", a, {1, 0, 0}, "Default", 1);
  MakeSprite("a3", a, {-1, 0, 0}, "Default", 2);
  MakeSprite("b1", b, {0, 1, 0}, "Default", 3);
  // Shares its texture with a1 to a3, but b1 sorts in between. Sorting order comes before
  // batching, so it needs a call of its own.
  MakeSprite("a4", a, {0, -1, 0}, "Default", 4);
  Frame();
  EXPECT_EQ(Stats().drawCalls, 3);  // a a a | b | a
  EXPECT_EQ(Stats().triangles, 10);
  EXPECT_EQ(Stats().texturedCalls, 3);
  EXPECT_EQ(Stats().framesBegun, 1);
}

TEST_F(RenderSystemTest, AdditiveSpritesBreakTheBatch) {
  MakeCamera();
  const tw::Sprite* a = MakeSprite(4, 4);
  MakeSprite("plain", a, {0, 0, 0}, "Default", 0);
  // Texture and layer stay the same and only the blend differs, which costs two extra calls: one
  // to enter additive and one to return.
  MakeSprite("glow", a, {0, 0, 0}, "Default", 1)->blend = tw::BlendMode::Additive;
  MakeSprite("plain again", a, {0, 0, 0}, "Default", 2);
  Frame();
  EXPECT_EQ(Stats().drawCalls, 3);
}

// Counts its calls through a pointer, so the caller's int has to outlive it, and keeps a copy of
// the last view. Its single rectangle is untextured and clipped, which sets it apart from a world
// sprite in the draw list.
class Overlay : public tw::RenderOverlay {
 public:
  explicit Overlay(int* calls) : calls_(calls) {}
  void DrawOverlay(tw::DrawList& list, const tw::RenderView& view) override {
    ++*calls_;
    lastView = view;
    list.PushClip({10, 10, 100, 50});
    list.AddRect({}, tw::BlendMode::Alpha, 0, 0, view.width, 20, tw::Color::White());
    list.PopClip();
  }
  tw::RenderView lastView;

 private:
  int* calls_;
};

TEST_F(RenderSystemTest, OverlaysAreDrawnAfterTheWorldWithTheCamerasView) {
  tw::Camera* cam = MakeCamera();
  // Even order 1000 on the UI layer does not lift a world sprite above an overlay.
  MakeSprite("world", MakeSprite(4, 4), {0, 0, 0}, "UI", 1000);
  int calls = 0;
  Overlay overlay(&calls);
  tw::RenderOverlays::Add(&overlay, 0);
  Frame();
  tw::RenderOverlays::Remove(&overlay);
  EXPECT_EQ(calls, 1);
  // Fatal, because the checks below index both commands.
  ASSERT_EQ(system.LastFrame().Commands().size(), 2u);
  EXPECT_TRUE(system.LastFrame().Commands()[0].texture);   // the world sprite
  EXPECT_FALSE(system.LastFrame().Commands()[1].texture);  // the overlay's flat rectangle
  EXPECT_TRUE(system.LastFrame().Commands()[1].clipped);
  EXPECT_EQ(Stats().clippedCalls, 1);
  EXPECT_EQ(overlay.lastView.camera, cam);
  EXPECT_EQ(overlay.lastView.width, 540);
  Frame();
  EXPECT_EQ(calls, 1);  // removed overlays are not drawn
}

// The overlay still runs and gets a view whose camera is null, so an overlay must not assume there
// is one. The single draw call is its rectangle.
TEST_F(RenderSystemTest, WithoutACameraOnlyOverlaysAreDrawn) {
  MakeSprite("world", MakeSprite(4, 4), {0, 0, 0});
  int calls = 0;
  Overlay overlay(&calls);
  tw::RenderOverlays::Add(&overlay, 0);
  Frame();
  tw::RenderOverlays::Remove(&overlay);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(overlay.lastView.camera, nullptr);
  EXPECT_EQ(Stats().drawCalls, 1);
}

TEST_F(RenderSystemTest, OverlaysRunByOrderThenRegistration) {
  std::vector<int> seen;
  struct Tagged : tw::RenderOverlay {
    Tagged(std::vector<int>* s, int t) : seen(s), tag(t) {}
    void DrawOverlay(tw::DrawList&, const tw::RenderView&) override { seen->push_back(tag); }
    std::vector<int>* seen;
    int tag;
  };
  Tagged a(&seen, 1), b(&seen, 2), c(&seen, 3), d(&seen, 4);
  // Orders 5, -1, 5, 0 give b, d, then a before c, which tie at 5 and keep the order they were
  // added in.
  tw::RenderOverlays::Add(&a, 5);
  tw::RenderOverlays::Add(&b, -1);
  tw::RenderOverlays::Add(&c, 5);
  tw::RenderOverlays::Add(&d, 0);
  Frame();
  for (auto* o : {&a, &b, &c, &d}) tw::RenderOverlays::Remove(o);
  EXPECT_EQ(seen, (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(RenderSystemTest, CullingHooksCanWidenTheCulledView) {
  tw::Camera* cam = MakeCamera(5);
  const tw::Sprite* s = MakeSprite(1, 1);
  MakeSprite("just outside", s, {4, 0, 0});
  float kept = 0;
  // As a culling helper does: cull with a view 1.5 times as large, draw with the real one.
  cam->onPreCull.Add([&](tw::Camera& c) {
    // Saved before widening, so that onPreRender can restore it. Size 7.5 makes the half width
    // about 4.22, which reaches the sprite's left edge at 3.5; with size 5 it is 2.8125.
    kept = c.OrthographicSize();
    c.SetOrthographicSize(kept * 1.5f);
  });
  cam->onPreRender.Add([&](tw::Camera& c) { c.SetOrthographicSize(kept); });
  Frame();
  EXPECT_EQ(system.VisibleRenderers(), 1);
  EXPECT_FLOAT_EQ(cam->OrthographicSize(), 5);
  // Drawn with the real view: the sprite lies right of the picture.
  ASSERT_FALSE(system.LastFrame().Vertices().empty());
  // At 960 / 10 = 96 pixels a unit, the sprite's left edge lands at 270 + 3.5 * 96 = 606, beyond
  // the 540 pixel width.
  EXPECT_GT(system.LastFrame().Vertices()[0].x, 540);
}

}  // namespace
