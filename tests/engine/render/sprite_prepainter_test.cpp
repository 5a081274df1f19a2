// Painting sprites ahead of need on worker threads gives the pictures painting on demand gives,
// whoever gets to a picture first, and a picture let go after upload comes back the same.
#include "engine/render/sprite_prepainter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_recipe.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSprites = 12;

class SpritePrepainterTest : public ::testing::Test {
 protected:
  SpritePrepainterTest() : previous(tw::Content::Root()) {
    for (int i = 0; i < kSprites; ++i) {
      const std::string recipe =
          "{\"size\": [" + std::to_string(24 + 8 * i) +
          ", 32], \"layers\": [{\"shape\": \"circle\", \"radius\": " + std::to_string(6 + i) +
          ", \"mode\": \"glow\", \"glow\": 5}]}";
      dir.Write("Sprites/s" + std::to_string(i) + ".json", recipe);
      recipes.push_back(recipe);
    }
    tw::Content::SetRoot(dir.Path().string());
  }
  ~SpritePrepainterTest() override { tw::Content::SetRoot(previous); }

  static std::string Name(int i) { return "s" + std::to_string(i); }
  // The picture painted straight from the recipe, on this thread.
  tw::Image Expected(int i) const {
    return tw::SpriteRecipe::FromJson(nlohmann::json::parse(recipes[static_cast<size_t>(i)]), "test")
        .Rasterize();
  }
  static bool Same(const tw::Image& a, const tw::Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.SizeBytes() == b.SizeBytes() &&
           std::memcmp(a.Data(), b.Data(), a.SizeBytes()) == 0;
  }

  tidewell::testing::TempDir dir;
  std::string previous;
  std::vector<std::string> recipes;
};

TEST_F(SpritePrepainterTest, WorkersPaintEverySpriteAsPaintingOnDemandWould) {
  tw::SpritePrepainter painter(3);
  painter.Finish();
  EXPECT_EQ(painter.Queued(), static_cast<size_t>(kSprites));
  for (int i = 0; i < kSprites; ++i) {
    const tw::SpriteTexture& t = tw::Sprite::Get(Name(i)).Texture();
    EXPECT_TRUE(t.Painted()) << Name(i);
    EXPECT_TRUE(Same(t.Picture(), Expected(i))) << Name(i);
  }
}

TEST_F(SpritePrepainterTest, TheMainThreadDrawingMeanwhileGetsWholePictures) {
  // The workers and this thread race for the same pictures; each is painted once and whole.
  tw::SpritePrepainter painter(3);
  while (painter.Feed(1.0)) {
  }
  for (int i = kSprites - 1; i >= 0; --i)
    EXPECT_TRUE(Same(tw::Sprite::Get(Name(i)).Texture().Picture(), Expected(i))) << Name(i);
  painter.Finish();
}

TEST_F(SpritePrepainterTest, UploadedPixelsAreLetGoAndPaintedAgainWhenAskedFor) {
  std::unique_ptr<tw::Renderer> renderer = tw::CreateNullRenderer();
  tw::Renderer::SetCurrent(renderer.get());
  const tw::SpriteTexture& t = tw::Sprite::Get(Name(3)).Texture();
  EXPECT_NE(t.Texture().id, 0u);
  EXPECT_TRUE(t.Painted());
  EXPECT_TRUE(Same(t.Picture(), Expected(3)));
  tw::Renderer::SetCurrent(nullptr);
}

TEST_F(SpritePrepainterTest, ABrokenRecipeIsLeftForWhereItIsDrawn) {
  dir.Write("Sprites/broken.json", R"({"size": [8, 8], "layers": [{"shape": "hexagon"}]})");
  tw::Content::ClearCache();
  tw::SpritePrepainter painter(2);
  painter.Finish();
  EXPECT_EQ(painter.Queued(), static_cast<size_t>(kSprites + 1));
  EXPECT_TRUE(tw::Sprite::Get(Name(0)).Texture().Painted());
  EXPECT_THROW(tw::Sprite::Get("broken"), tw::ContentError);
}

}  // namespace
