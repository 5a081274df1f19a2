// Painting sprite recipes: anti-aliased edges, glow falloff, gradients, erasing, colour bleed into
// transparent pixels, and recipe files that fail loudly, naming the field.
#include "engine/render/sprite_recipe.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;
using tw::SpriteRecipe;

// A malformed text throws from the parser, and a rejected recipe throws from FromJson, so a test
// that calls this fails through the exception instead of comparing pixels of an empty picture.
tw::Image Paint(const char* text) {
  return SpriteRecipe::FromJson(json::parse(text), "test.json").Rasterize();
}

TEST(SpriteRecipe, CircleIsOpaqueInsideClearOutsideAndSmoothAtTheEdge) {
  // The centre is at 32, so the edge falls at 32 + 23.6 = 55.6, inside column 55. The fractional
  // radius keeps the edge off a pixel border, which is what gives the row a partly covered pixel
  // to count.
  tw::Image img =
      Paint(R"({"size": [64, 64], "layers": [{"shape": "circle", "radius": 23.6, "color": "#FF8000"}]})");
  ASSERT_EQ(img.Width(), 64);
  EXPECT_EQ(img.At(32, 32), (tw::Rgba8{255, 128, 0, 255}));
  EXPECT_EQ(img.At(0, 0).a, 0);
  EXPECT_EQ(img.At(63, 63).a, 0);
  // Along a row through the middle, coverage falls from full to none within about one pixel.
  int partial = 0;
  for (int x = 32; x < 64; ++x) {
    uint8_t a = img.At(x, 32).a;
    // Values within 8 of either end count as fully clear or fully opaque, so a small rounding step
    // is not mistaken for an edge pixel.
    if (a > 8 && a < 247) ++partial;
  }
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 2);
  // The transparent border carries the shape's colour, so filtering adds no dark fringe.
  tw::Rgba8 beyond = img.At(32 + 26, 32);
  EXPECT_EQ(beyond.a, 0);
  EXPECT_GT(beyond.r, 200);
}

TEST(SpriteRecipe, GlowFallsOffSmoothlyToNothing) {
  tw::Image img = Paint(R"({"size": [96, 96], "layers": [
      {"shape": "circle", "radius": 8, "mode": "glow", "glow": 30, "color": "#FFFFFF"}]})");
  EXPECT_EQ(img.At(48, 48).a, 255);
  // One above the largest alpha, so the first pixel passes whatever it holds.
  int last = 256;
  // Starts 9 pixels from the centre, just outside the solid radius of 8, where the falloff begins.
  for (int x = 48 + 9; x < 96; ++x) {
    int a = img.At(x, 48).a;
    EXPECT_LE(a, last + 1) << "at x " << x;  // never brighter further out (dithering allows one step)
    last = a;
  }
  // Column 88 is 40 pixels out, while the glow ends at 8 + 30 = 38.
  EXPECT_EQ(img.At(48 + 40, 48).a, 0);  // past the glow radius
  EXPECT_GT(img.At(48 + 16, 48).a, 40);
}

TEST(SpriteRecipe, GradientsStrokesAndErase) {
  // Recipe coordinates have their origin in the middle and y pointing up, while image rows count
  // down from the top. So "from" at y 32 is row 0, which must be red, and "to" at y -32 is the
  // bottom row, which must be blue.
  tw::Image grad = Paint(R"({"size": [8, 64], "layers": [{"shape": "full",
      "gradient": {"type": "linear", "from": [0, 32], "to": [0, -32], "colors": ["#FF0000", "#0000FF"]}}]})");
  EXPECT_GT(grad.At(4, 0).r, 240);
  EXPECT_LT(grad.At(4, 0).b, 15);
  EXPECT_GT(grad.At(4, 63).b, 240);

  tw::Image ring = Paint(R"({"size": [64, 64], "layers": [
      {"shape": "circle", "radius": 20, "mode": "stroke", "width": 4, "color": "#FFFFFF"}]})");
  EXPECT_EQ(ring.At(32, 32).a, 0);         // the middle of a stroked circle is empty
  EXPECT_EQ(ring.At(32 + 20, 32).a, 255);  // on the edge

  // Layer order matters: the erasing rectangle comes second and takes alpha away from the white
  // already painted. Its 20 x 20 hole spans 22 to 42, so pixel (2, 2) keeps full alpha.
  tw::Image holed = Paint(R"({"size": [64, 64], "layers": [
      {"shape": "full", "color": "#FFFFFF"},
      {"shape": "rect", "size": [20, 20], "cornerRadius": 4, "blend": "erase"}]})");
  EXPECT_EQ(holed.At(32, 32).a, 0);
  EXPECT_EQ(holed.At(2, 2).a, 255);
}

TEST(SpriteRecipe, ShapesCoverWhatTheyShould) {
  struct Case {
    const char* layer;
    int insideX, insideY, outsideX, outsideY;  // pixels, picture 64 x 64, origin top-left
  };
  // A recipe point (x, y) is pixel (32 + x, 32 - y). The points are picked to catch a wrong
  // orientation: the slanted capsule must cover (15, 15) but not (15, -15). The square turned by
  // 45 degrees reaches 14.1 along the axis, so it holds (12, 0) and misses (9, 9); without the
  // turn both answers would be reversed.
  const Case cases[] = {
      {R"({"shape": "ellipse", "radii": [28, 8]})", 32 + 24, 32, 32, 32 - 12},
      {R"({"shape": "capsule", "size": [50, 12]})", 32 + 22, 32, 32, 32 + 9},
      {R"({"shape": "capsule", "from": [-20, -20], "to": [20, 20], "radius": 3})", 32 + 15, 32 - 15, 32 + 15,
       32 + 15},
      {R"({"shape": "triangle", "size": [40, 40]})", 32, 32 + 16, 32 - 18, 32 - 16},
      {R"({"shape": "star", "count": 5, "radius": 28, "innerRadius": 8})", 32, 32 - 24, 32 + 20, 32 - 20},
      {R"({"shape": "polygon", "points": [[-10, -10], [10, -10], [10, 10], [-10, 10]], "angle": 45})",
       32 + 12, 32, 32 + 9, 32 - 9},
      {R"({"shape": "ring", "radius": 20, "width": 6})", 32 + 20, 32, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    std::string text = std::string(R"({"size": [64, 64], "layers": [)") + c.layer + "]}";
    tw::Image img = Paint(text.c_str());
    // The limits of 200 and 30 leave room for softened edges while still telling covered from
    // uncovered.
    EXPECT_GT(img.At(c.insideX, c.insideY).a, 200);
    EXPECT_LT(img.At(c.outsideX, c.outsideY).a, 30);
  }
}

TEST(SpriteRecipe, NothingIsCoveredOutsideALayersReach) {
  // Painting skips the pixels outside each layer's reach, so the reach must hold all its coverage.
  const char* layers[] = {
      R"({"shape": "circle", "radius": 7, "center": [3, -2]})",
      R"({"shape": "ellipse", "radii": [12, 3], "angle": 35, "softness": 4})",
      R"({"shape": "ring", "radius": 9, "width": 3, "mode": "glow", "glow": 6})",
      R"({"shape": "rect", "size": [20, 6], "cornerRadius": 2, "angle": 60, "mode": "stroke", "width": 3})",
      R"({"shape": "capsule", "size": [4, 22], "angle": -20, "mode": "glow", "glow": 5, "glowPower": 0.5})",
      R"({"shape": "capsule", "from": [-10, 4], "to": [9, -6], "radius": 2, "softness": 3})",
      R"({"shape": "star", "count": 6, "radius": 11, "center": [-4, 4], "angle": 10})",
      R"({"shape": "triangle", "points": [[0, 0], [14, 2], [3, 12]], "center": [-8, -8], "mode": "glow", "glow": 9})",
  };
  for (const char* text : layers) {
    SCOPED_TRACE(text);
    // The picture can be tiny because nothing is rasterized here; coverage is asked of the layer
    // directly, at points far beyond the 8 x 8 area.
    std::string recipe = std::string(R"({"size": [8, 8], "layers": [)") + text + "]}";
    const SpriteRecipe parsed = SpriteRecipe::FromJson(json::parse(recipe), "t.json");
    // Refers into parsed, which therefore has to stay alive for the whole loop body.
    const tw::ShapeLayer& layer = parsed.layers[0];
    tw::Vec2 lo, hi;
    // Fatal on failure, since the scan below has no meaning without the two corners.
    ASSERT_TRUE(layer.Reach(lo, hi));
    // Steps of a half are exact in floating point, so the scan lands on both ends of the range:
    // 241 x 241 points per layer.
    for (float y = -60; y <= 60; y += 0.5f) {
      for (float x = -60; x <= 60; x += 0.5f) {
        bool outside = x < lo.x - 0.5f || x > hi.x + 0.5f || y < lo.y - 0.5f || y > hi.y + 0.5f;
        if (outside) {
          // Compared with exactly zero, because even faint coverage out here would be cut off when
          // painting. The assertion stops at the first bad point rather than reporting thousands.
          ASSERT_EQ(layer.Coverage({x, y}), 0.0f) << "at " << x << ", " << y;
        }
      }
    }
  }
}

TEST(SpriteRecipe, MalformedRecipesNameTheField) {
  struct Case {
    const char* text;
    const char* field;
  };
  // Indexes in field paths count from zero and must point at the offending layer: the polygon with
  // two points follows a valid circle, so the error names layers[1]. That circle also shows that a
  // radius may be left out, while a negative one is refused.
  const Case cases[] = {
      {R"({"layers": []})", "size"},
      {R"({"size": [0, 10], "layers": []})", "size"},
      {R"({"size": [5000, 10], "layers": []})", "size"},
      {R"({"size": [8, 8], "pixelsPerUnit": 0, "layers": []})", "pixelsPerUnit"},
      {R"({"size": [8, 8]})", "layers"},
      {R"({"size": [8, 8], "layers": [{"radius": 3}]})", "layers[0].shape"},
      {R"({"size": [8, 8], "layers": [{"shape": "blob"}]})", "layers[0].shape"},
      {R"({"size": [8, 8], "layers": [{"shape": "circle"}, {"shape": "polygon", "points": [[0, 0], [1, 1]]}]})",
       "layers[1].points"},
      {R"({"size": [8, 8], "layers": [{"shape": "circle", "radius": -1}]})", "layers[0].radius"},
      {R"({"size": [8, 8], "layers": [{"shape": "circle", "softness": -2}]})", "layers[0].softness"},
      {R"({"size": [8, 8], "layers": [{"shape": "circle", "mode": "sparkle"}]})", "layers[0].mode"},
      {R"({"size": [8, 8], "layers": [{"shape": "circle", "color": "red"}]})", "layers[0].color"},
      {R"({"size": [8, 8], "layers": [{"shape": "full", "gradient": {"type": "linear", "colors": ["#FFFFFF", "#000000"],
          "positions": [0]}}]})",
       "layers[0].gradient.positions"},
      {R"({"size": [8, 8], "layers": [{"shape": "full", "gradient": {"type": "radial", "radius": 0, "colors": ["#FFFFFF"]}}]})",
       "layers[0].gradient.radius"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      SpriteRecipe::FromJson(json::parse(c.text), "Sprites/bad.json");
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no error";
    } catch (const tw::ContentError& e) {
      EXPECT_EQ(e.File(), "Sprites/bad.json");
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
  }
}

// The content root is shared by the whole process, so the fixture points it at a temporary folder
// for one test and then puts the old value back.
class ContentSprites : public ::testing::Test {
 protected:
  ContentSprites() : previous(tw::Content::Root()) { tw::Content::SetRoot(dir.Path().string()); }
  // Runs before the members are destroyed, so the root has left the temporary folder by the time
  // dir goes away.
  ~ContentSprites() override { tw::Content::SetRoot(previous); }
  tidewell::testing::TempDir dir;
  std::string previous;
};

TEST_F(ContentSprites, LoadedOnceWithSizeAndPivotFromTheRecipe) {
  // The file has to exist before the first Get. At 20 pixels per unit, 40 x 20 pixels measure 2 x
  // 1 units, and a pivot of (0, 1) puts the lower-left corner at (0, -1).
  dir.Write("Sprites/dot.json",
            R"({"size": [40, 20], "pixelsPerUnit": 20, "pivot": [0, 1], "layers": [{"shape": "full"}]})");
  const tw::Sprite& s = tw::Sprite::Get("dot");
  // Comparing addresses shows that repeated lookups hand back the same sprite rather than loading
  // another.
  EXPECT_EQ(&s, &tw::Sprite::Get("dot"));
  EXPECT_EQ(&s, tw::Sprite::Find("dot"));
  EXPECT_FLOAT_EQ(s.Size().x, 2);
  EXPECT_FLOAT_EQ(s.Size().y, 1);
  EXPECT_FLOAT_EQ(s.LocalMin().x, 0);  // pivot at the upper-left corner
  EXPECT_FLOAT_EQ(s.LocalMin().y, -1);
  EXPECT_EQ(tw::Sprite::Find("missing"), nullptr);
  EXPECT_THROW(tw::Sprite::Get("missing"), tw::ContentError);
}

TEST_F(ContentSprites, ABrokenFileFailsNamingTheFile) {
  dir.Write("Sprites/broken.json", R"({"size": [8, 8], "layers": [{"shape": "hexagon"}]})");
  try {
    tw::Sprite::Get("broken");
    ADD_FAILURE() << "no error";
  } catch (const tw::ContentError& e) {
    // Searches for the relative path, so the check holds whether or not the reported name has the
    // root folder in front.
    EXPECT_NE(e.File().find("Sprites/broken.json"), std::string::npos);
    EXPECT_EQ(e.Field(), "layers[0].shape");
  }
}

TEST(Image, PngRoundTripsThePixels) {
  tw::Image img(3, 2, {10, 20, 30, 255});
  img.Set(2, 1, {200, 100, 50, 128});
  std::vector<uint8_t> png = img.EncodePng();
  ASSERT_FALSE(png.empty());
  int w = 0, h = 0, n = 0;
  // The final 4 asks for four channels per pixel whatever the file stores, which the index
  // arithmetic below relies on.
  unsigned char* px = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20. Red is still 200 beside an alpha of 128, so
  // colours are stored without being multiplied by alpha.
  EXPECT_EQ(px[(1 * 3 + 2) * 4 + 0], 200);
  EXPECT_EQ(px[(1 * 3 + 2) * 4 + 3], 128);
  EXPECT_EQ(px[0], 10);
  stbi_image_free(px);
}

TEST(Image, WritingFailsCleanly) {
  tidewell::testing::TempDir dir;
  EXPECT_FALSE(tw::Image().WritePng(dir.File("empty.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("empty.png")));
  tw::Image img(4, 4, {1, 2, 3, 255});
  EXPECT_FALSE(img.WritePng(dir.File("no/such/folder/shot.png")));
  ASSERT_TRUE(img.WritePng(dir.File("shot.png"), true));
  // Replacing an earlier file works and leaves no scratch file behind.
  ASSERT_TRUE(tw::Image(8, 2).WritePng(dir.File("shot.png")));
  int w = 0, h = 0, n = 0;
  // Reads the size back from the file: 8 x 2 can only come from the second write, as the first was
  // 4 x 4.
  ASSERT_TRUE(stbi_info(dir.File("shot.png").c_str(), &w, &h, &n));
  EXPECT_EQ(w, 8);
  EXPECT_FALSE(std::filesystem::exists(dir.File("shot.png.tmp")));
}

}  // namespace
