// Draw lists and the null renderer: batching by texture, blend and clip; nested clips; what the
// null renderer counts; where the picture sits in a window of another shape.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/screen.h"
#include "engine/render/renderer.h"

namespace {

using tw::BlendMode;
using tw::DrawList;

TEST(DrawList, MergesRunsThatShareTextureBlendAndClip) {
  DrawList list;
  tw::TextureId a{1}, b{2};
  list.AddRect(a, BlendMode::Alpha, 0, 0, 10, 10, tw::Color::White());
  list.AddRect(a, BlendMode::Alpha, 20, 0, 10, 10, tw::Color::White());
  list.AddRect(a, BlendMode::Additive, 0, 0, 10, 10, tw::Color::White());
  list.AddRect(b, BlendMode::Additive, 0, 0, 10, 10, tw::Color::White());
  // The same texture and blend under a new clip cannot join the command before, so each push
  // starts a command of its own.
  list.PushClip({0, 0, 50, 50});
  list.AddRect(b, BlendMode::Additive, 0, 0, 10, 10, tw::Color::White());
  list.PushClip({40, 40, 100, 100});  // nested: the two rectangles' overlap
  list.AddRect(b, BlendMode::Additive, 0, 0, 10, 10, tw::Color::White());
  list.PopClip();
  list.PopClip();
  // Both clips are gone, so this rectangle has the same state as the first one drawn with b. It
  // still gets a sixth command: only neighbours merge, because joining it to the earlier run would
  // change the drawing order.
  list.AddRect(b, BlendMode::Additive, 0, 0, 10, 10, tw::Color::White());
  const auto& c = list.Commands();
  ASSERT_EQ(c.size(), 6u);
  // The first two rectangles share one command: 2 x 6 indices over 2 x 4 vertices.
  EXPECT_EQ(c[0].indexCount, 12);
  EXPECT_EQ(c[0].vertexCount, 8);
  EXPECT_TRUE(c[4].clipped);
  // The inner clip runs from 40 to 140 on both axes and the outer one ends at 50, which leaves 10
  // by 10 starting at 40.
  EXPECT_EQ(c[4].clip, (tw::ClipRect{40, 40, 10, 10}));
  EXPECT_FALSE(c[5].clipped);
  // Indices count from their command's first vertex.
  EXPECT_EQ(list.Indices()[c[1].firstIndex], 0);
}

TEST(DrawList, AnEmptyClipDropsGeometryAndClearKeepsNothing) {
  DrawList list;
  list.PushClip({0, 0, 10, 10});
  // This clip covers 20 to 25 and the outer one ends at 10, so the overlap is empty and the
  // rectangle below must leave no triangles.
  list.PushClip({20, 20, 5, 5});
  list.AddRect({}, BlendMode::Alpha, 0, 0, 10, 10, tw::Color::White());
  list.PopClip();
  list.PopClip();
  EXPECT_EQ(list.TriangleCount(), 0);
  const tw::Vertex tri[3] = {{0, 0}, {10, 0}, {0, 10}};
  const int bad[4] = {0, 1, 7, 2};  // an index past the vertices is held inside them; the odd one is dropped
  list.AddTriangles({}, BlendMode::Alpha, tri, 3, bad, 4);
  ASSERT_EQ(list.TriangleCount(), 1);
  // Index 7 was held to the last of the three vertices, 2. The fourth index has no partners for a
  // second triangle.
  EXPECT_EQ(list.Indices()[2], 2);
  list.Clear();
  EXPECT_TRUE(list.Commands().empty());
  EXPECT_TRUE(list.Vertices().empty());
}

TEST(NullRenderer, CountsSubmissionsAndKeepsSizesOnly) {
  auto r = tw::CreateNullRenderer(300, 400);
  EXPECT_EQ(r->OutputWidth(), 300);
  tw::TextureId t = r->CreateTexture(tw::Image(16, 8));
  EXPECT_TRUE(t);
  EXPECT_EQ(r->TextureSize(t).x, 16);
  EXPECT_FALSE(r->CreateTexture(tw::Image()));
  EXPECT_TRUE(r->UpdateTexture(t, tw::Image(16, 8)));
  // An update has to match the size given at creation: 4 x 4 is refused for a 16 x 8 texture.
  EXPECT_FALSE(r->UpdateTexture(t, tw::Image(4, 4)));

  DrawList list;
  list.AddRect(t, BlendMode::Alpha, 0, 0, 10, 10, tw::Color::White());
  list.AddRect({}, BlendMode::Alpha, 0, 0, 10, 10, tw::Color::White());
  list.PushClip({0, 0, 5, 5});
  list.AddRect({}, BlendMode::Alpha, 0, 0, 10, 10, tw::Color::White());
  list.PopClip();
  r->BeginFrame(tw::Color::White());
  list.Submit(*r);
  // Three rectangles stay three calls: the second drops the texture and the third adds a clip, and
  // either change ends a run. Each rectangle is two triangles.
  EXPECT_EQ(r->Stats().drawCalls, 3);
  EXPECT_EQ(r->Stats().triangles, 6);
  EXPECT_EQ(r->Stats().texturedCalls, 1);
  EXPECT_EQ(r->Stats().clippedCalls, 1);
  tw::Image out;
  EXPECT_FALSE(r->ReadPixels(out));

  tw::RenderTargetId target = r->CreateRenderTarget(64, 32);
  r->SetRenderTarget(target);
  EXPECT_EQ(r->TargetWidth(), 64);
  // The target is destroyed while it is still the current one, so the renderer itself must go back
  // to the 300 wide output.
  r->DestroyRenderTarget(target);
  EXPECT_EQ(r->TargetWidth(), 300);  // back on the screen
  r->BeginFrame(tw::Color::White());
  // A new frame starts the draw counts from zero, while the count of frames runs on.
  EXPECT_EQ(r->Stats().drawCalls, 0);
  EXPECT_EQ(r->Stats().framesBegun, 2);
}

TEST(Screen, APictureTooWideOrTooTallForTheDesignGetsBars) {
  struct Case {
    int w, h;
    tw::PictureRect expected;
  };
  // The two ratios are width over height, the widest and the narrowest picture allowed. At 1280 x
  // 960 the widest is 960 x 9/16 = 540, and the 740 pixels left over are split into bars of 370.
  // At 409 x 1182 the tallest is 409 x 21/9, about 954, with bars of 114. A single spare pixel, as
  // at 541, leaves the offset at 0.
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},
      {540, 1200, {0, 0, 540, 1200}},  // taller phones use the whole height
      {1280, 960, {370, 0, 540, 960}},
      {541, 960, {0, 0, 540, 960}},
      {1920, 1080, {656, 0, 608, 1080}},
      {0, 0, {0, 0, 1, 1}},
      {360, 840, {0, 0, 360, 840}},     // exactly 9:21
      {409, 1182, {0, 114, 409, 954}},  // taller than any phone: bars above and below
      {180, 1000, {0, 290, 180, 420}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(tw::Screen::FitPicture(c.w, c.h, 9.0f / 16.0f, 9.0f / 21.0f), c.expected);
  }
  EXPECT_EQ(tw::Screen::FitPicture(409, 1182, 9.0f / 16.0f), (tw::PictureRect{0, 0, 409, 1182}));  // no limit
}

TEST(Screen, DotsPerInchFallBackWhenThePlatformCannotTell) {
  // The screen's values are static and outlive a test, so this one resets them before it starts
  // and again near its end.
  tw::Screen::Reset();
  EXPECT_FLOAT_EQ(tw::Screen::Dpi(), tw::Screen::DefaultDpi);
  EXPECT_FALSE(tw::Screen::DisplayMetricsDpi().has_value());
  tw::Screen::SetDpi(401);
  EXPECT_FLOAT_EQ(tw::Screen::Dpi(), 401);
  for (float bad :
       {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    tw::Screen::SetDpi(bad);
    EXPECT_FLOAT_EQ(tw::Screen::Dpi(), tw::Screen::DefaultDpi);
  }
  // Sizes below one pixel are raised to 1, so that nothing computed from the width divides by
  // zero.
  tw::Screen::SetSize(0, -5);
  EXPECT_EQ(tw::Screen::Width(), 1);
  tw::Screen::Reset();
  EXPECT_EQ(tw::Screen::Height(), 960);
}

}  // namespace
