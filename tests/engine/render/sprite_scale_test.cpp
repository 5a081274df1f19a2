// Content sprites painted for the window: smaller windows paint smaller pictures, a sprite drawn
// larger than that is painted again up to its recipe's size, and the sprite keeps measuring in
// its recipe's pixels throughout.
#include "engine/render/sprite_scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/content.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_prepainter.h"
#include "engine/render/sprite_recipe.h"
#include "tests/support/half_scale_sprites.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* Recipe =
    R"({"size": [48, 40], "pixelsPerUnit": 100, "layers": [{"shape": "circle", "radius": 14},
        {"shape": "ring", "radius": 18, "width": 2, "color": "#80C0FF"}]})";

tw::SpriteRecipe Read(const char* text) {
  return tw::SpriteRecipe::FromJson(nlohmann::json::parse(text), "test");
}

bool Same(const tw::Image& a, const tw::Image& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Data(), b.Data(), a.SizeBytes()) == 0;
}

TEST(SpritePaintScale, FollowsTheWindowInEighthsUpToTheRecipesSize) {
  struct Case {
    int w, h;
    float scale;
  } cases[] = {
      {540, 960, 0.5f},    // the default window: exactly half of 1080x1920
      {1080, 1920, 1.0f},  // the size recipes are drawn for
      {2160, 3840, 1.0f},  // never above the recipe
      {432, 860, 0.5f},    // 0.4 and 0.448: the larger side, rounded up
      {600, 960, 0.625f},  // a wider window: its width decides
      {60, 60, 0.125f},    // never below an eighth
      {0, 0, 0.125f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(tw::SpritePaintScaleFor(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(SpriteRecipeScaled, PaintsTheSamePictureSmaller) {
  const tw::SpriteRecipe recipe = Read(Recipe);
  EXPECT_TRUE(Same(recipe.Scaled(1).Rasterize(), recipe.Rasterize()));
  const tw::Image full = recipe.Rasterize();
  const tw::Image half = recipe.Scaled(0.5f).Rasterize();
  ASSERT_EQ(half.Width(), 24);
  ASSERT_EQ(half.Height(), 20);
  // Every half pixel shows about what the four full pixels under it show (edges blur a little).
  int off = 0;
  for (int y = 0; y < half.Height(); ++y)
    for (int x = 0; x < half.Width(); ++x) {
      int a = 0;
      for (int k = 0; k < 4; ++k) a += full.At(2 * x + k % 2, 2 * y + k / 2).a;
      if (std::abs(a / 4 - half.At(x, y).a) > 64) ++off;
    }
  EXPECT_LE(off, 6);
  // Odd sizes round up, and nothing shrinks below a pixel.
  const tw::SpriteRecipe odd = Read(R"({"size": [25, 3], "layers": [{"shape": "full"}]})");
  EXPECT_EQ(odd.Scaled(0.5f).width, 13);
  EXPECT_EQ(odd.Scaled(0.125f).height, 1);
}

class SpriteScaleTest : public tidewell::testing::HalfScaleSprites {
 protected:
  SpriteScaleTest() : HalfScaleSprites(Recipe) {}
};

TEST_F(SpriteScaleTest, ASpriteDrawnLargerIsPaintedAgainAndKeepsItsSize) {
  const tw::Sprite& sprite = tw::Sprite::Get("disc");
  const tw::SpriteTexture& t = sprite.Texture();
  const tw::SpriteRecipe recipe = Read(Recipe);
  EXPECT_TRUE(Same(t.Picture(), recipe.Scaled(0.5f).Rasterize()));
  const tw::TextureId small = t.Texture();
  ASSERT_NE(small.id, 0u);
  // Sprites measure in the recipe's pixels whatever the picture holds.
  EXPECT_EQ(t.Width(), 48);
  EXPECT_EQ(sprite.Rect().w, 48);
  EXPECT_FLOAT_EQ(sprite.Size().x, 0.48f);

  // Drawn at less than it holds: nothing changes.
  const uint32_t generation = tw::SpritePaintGeneration();
  t.Show(0.4f);
  EXPECT_EQ(t.Texture().id, small.id);
  EXPECT_EQ(tw::SpritePaintGeneration(), generation);

  // Drawn larger: a new texture from a picture painted at the next eighth, and whoever keeps
  // texture ids is told to look again.
  t.Show(0.7f);
  EXPECT_NE(tw::SpritePaintGeneration(), generation);
  const tw::TextureId larger = t.Texture();
  EXPECT_NE(larger.id, small.id);
  EXPECT_TRUE(Same(t.Picture(), recipe.Scaled(0.75f).Rasterize()));
  // At most the recipe's own size, however large it is drawn.
  t.Show(3.0f);
  EXPECT_TRUE(Same(t.Picture(), recipe.Rasterize()));
  // A larger window asks no more of it than it already has.
  const tw::TextureId whole = t.Texture();
  tw::SetSpritePaintScale(1);
  EXPECT_EQ(t.Texture().id, whole.id);
}

TEST_F(SpriteScaleTest, AResizedWindowRepaintsAndTheCacheKeepsEachScale) {
  tidewell::testing::TempDir cache;
  tw::SpriteCache::SetFolder((cache.Path() / "tidewell").string());
  tw::Content::ClearCache();
  const tw::SpriteRecipe recipe = Read(Recipe);
  {
    tw::SpritePrepainter painter(2);
    painter.Finish();
  }
  const std::string half = tw::SpriteCache::FileOf("disc", 0.5f), full = tw::SpriteCache::FileOf("disc");
  EXPECT_NE(half, full);
  EXPECT_TRUE(std::filesystem::exists(half));
  EXPECT_FALSE(std::filesystem::exists(full));

  const tw::SpriteTexture& t = tw::Sprite::Get("disc").Texture();
  const tw::TextureId before = t.Texture();
  tw::SetSpritePaintScale(1);
  EXPECT_NE(t.Texture().id, before.id);
  EXPECT_TRUE(Same(t.Picture(), recipe.Rasterize()));
  EXPECT_TRUE(std::filesystem::exists(full));
  // Back to the small window: its picture is read from its own file, which is still there.
  tw::SetSpritePaintScale(0.5f);
  tw::Content::ClearCache();
  tw::Image read;
  EXPECT_TRUE(
      tw::SpriteCache::Read(half, tw::SpriteCache::Key(nlohmann::json::parse(Recipe).dump()), 24, 20, read));
  EXPECT_TRUE(Same(tw::Sprite::Get("disc").Texture().Picture(), read));
}

TEST_F(SpriteScaleTest, ALaterStartPaintsASpriteDrawnLargerAtOnce) {
  tidewell::testing::TempDir cache;
  tw::SpriteCache::SetFolder((cache.Path() / "tidewell").string());
  tw::Content::ClearCache();
  const tw::SpriteRecipe recipe = Read(Recipe);
  const tw::SpriteTexture& first = tw::Sprite::Get("disc").Texture();
  first.Texture();
  first.Show(0.9f);
  first.Texture();
  const std::string raised = tw::SpriteCache::FileOf("disc", 1, 0.5f);
  EXPECT_TRUE(std::filesystem::exists(raised));
  EXPECT_NE(raised, tw::SpriteCache::FileOf("disc", 0.5f, 0.5f));

  // The next start's painters find what this window drew it at, and paint nothing smaller.
  std::filesystem::remove(tw::SpriteCache::FileOf("disc", 0.5f, 0.5f));
  tw::Content::ClearCache();
  {
    tw::SpritePrepainter painter(1);
    painter.Finish();
  }
  EXPECT_FALSE(std::filesystem::exists(tw::SpriteCache::FileOf("disc", 0.5f, 0.5f)));
  EXPECT_TRUE(Same(tw::Sprite::Get("disc").Texture().Picture(), recipe.Rasterize()));

  // So does this thread, painting it first (as the first screen's pictures are).
  tw::Content::ClearCache();
  EXPECT_TRUE(Same(tw::Sprite::Get("disc").Texture().Picture(), recipe.Rasterize()));

  // Another window size knows nothing of it.
  tw::SetSpritePaintScale(0.25f);
  tw::Content::ClearCache();
  EXPECT_TRUE(Same(tw::Sprite::Get("disc").Texture().Picture(), recipe.Scaled(0.25f).Rasterize()));
}

}  // namespace
