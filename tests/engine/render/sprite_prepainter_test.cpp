// Painting sprites ahead of need on worker threads gives the pictures painting on demand gives,
// whoever gets to a picture first, and a picture let go after upload comes back the same.
#include "engine/render/sprite_prepainter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_recipe.h"
#include "tests/support/temp_dir.h"

namespace {

// The fixture writes this many recipes, s0 to s11, and the tests expect the painter to queue
// exactly as many, plus any they add.
constexpr int kSprites = 12;

// Fills a temporary content folder with recipes and keeps their text. Tests get a picture through
// the engine, by worker, on demand or from the cache, and compare it byte for byte with Expected,
// which paints the kept text directly.
class SpritePrepainterTest : public ::testing::Test {
 protected:
  // The old root is saved in the initialiser list, before the body replaces it, so the destructor
  // can put it back.
  SpritePrepainterTest() : previous(tw::Content::Root()) {
    for (int i = 0; i < kSprites; ++i) {
      // Width and radius grow with i (s0 is 24 x 32 with radius 6, s11 is 112 x 32 with radius
      // 17), so a picture delivered under the wrong name cannot match.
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
    // Goes round Sprite, the painter and the cache. It reads recipes, so a test that rewrites a
    // recipe file has to update that entry as well.
    return tw::SpriteRecipe::FromJson(nlohmann::json::parse(recipes[static_cast<size_t>(i)]), "test")
        .Rasterize();
  }
  // The sizes are compared first, so memcmp never reads past the shorter buffer.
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
    // Checked before Picture(), which would paint a missing picture on demand and hide that the
    // workers had not done it.
    EXPECT_TRUE(t.Painted()) << Name(i);
    EXPECT_TRUE(Same(t.Picture(), Expected(i))) << Name(i);
  }
}

TEST_F(SpritePrepainterTest, TheMainThreadDrawingMeanwhileGetsWholePictures) {
  // The workers and this thread race for the same pictures; each is painted once and whole.
  tw::SpritePrepainter painter(3);
  while (painter.Feed(1.0)) {
  }
  // Reads before Finish() is called, so a picture may be asked for while workers are still
  // painting.
  for (int i = kSprites - 1; i >= 0; --i)
    EXPECT_TRUE(Same(tw::Sprite::Get(Name(i)).Texture().Picture(), Expected(i))) << Name(i);
  painter.Finish();
}

TEST_F(SpritePrepainterTest, UploadedPixelsAreLetGoAndPaintedAgainWhenAskedFor) {
  std::unique_ptr<tw::Renderer> renderer = tw::CreateNullRenderer();
  tw::Renderer::SetCurrent(renderer.get());
  const tw::SpriteTexture& t = tw::Sprite::Get(Name(3)).Texture();
  // A nonzero id shows that the renderer took the texture; the picture is asked for only after
  // that.
  EXPECT_NE(t.Texture().id, 0u);
  EXPECT_TRUE(t.Painted());
  EXPECT_TRUE(Same(t.Picture(), Expected(3)));
  // The renderer is a local, so it must stop being current before it is destroyed.
  tw::Renderer::SetCurrent(nullptr);
}

// A recipe that cannot be painted is still queued, 12 + 1 = 13, and neither stops the workers nor
// throws from Finish(). The error surfaces when that sprite is fetched by name.
TEST_F(SpritePrepainterTest, ABrokenRecipeIsLeftForWhereItIsDrawn) {
  dir.Write("Sprites/broken.json", R"({"size": [8, 8], "layers": [{"shape": "hexagon"}]})");
  tw::Content::ClearCache();
  tw::SpritePrepainter painter(2);
  painter.Finish();
  EXPECT_EQ(painter.Queued(), static_cast<size_t>(kSprites + 1));
  EXPECT_TRUE(tw::Sprite::Get(Name(0)).Texture().Painted());
  EXPECT_THROW(tw::Sprite::Get("broken"), tw::ContentError);
}

// Adds a cache folder to the recipe fixture. The folder setting is static and outlives a test, so
// the destructor resets it. The subfolder named here is not created by the test.
class SpriteCacheTest : public SpritePrepainterTest {
 protected:
  SpriteCacheTest() { tw::SpriteCache::SetFolder((cache.Path() / "tidewell").string()); }
  ~SpriteCacheTest() override { tw::SpriteCache::SetFolder({}); }
  // A later start: the sprites are read from their files again.
  static void Restart() { tw::Content::ClearCache(); }
  tidewell::testing::TempDir cache;
};

TEST_F(SpriteCacheTest, PaintersFillTheCacheHoldingNoPixelsAndALaterStartReadsThePictures) {
  {
    // The inner scope ends the painter, so none of its work overlaps the checks and the restart
    // below.
    tw::SpritePrepainter painter(2);
    painter.Finish();
  }
  for (int i = 0; i < kSprites; ++i) {
    // With a cache folder, a painted picture goes to its file and the texture keeps no pixels,
    // unlike the run without a cache, where Painted() is true.
    EXPECT_FALSE(tw::Sprite::Get(Name(i)).Texture().Painted()) << "pixels held for " << Name(i);
    EXPECT_TRUE(std::filesystem::exists(tw::SpriteCache::FileOf(Name(i)))) << Name(i);
  }
  Restart();
  for (int i = 0; i < kSprites; ++i)
    EXPECT_TRUE(Same(tw::Sprite::Get(Name(i)).Texture().Picture(), Expected(i))) << Name(i);
}

TEST_F(SpriteCacheTest, AChangedRecipeOrADamagedFileIsPaintedAgainAndRewritten) {
  // No painter here: asking for a picture on this thread also writes its cache file, which the
  // steps below then damage.
  for (int i = 0; i < 3; ++i) tw::Sprite::Get(Name(i)).Texture().Picture();
  const std::string file0 = tw::SpriteCache::FileOf(Name(0)), file1 = tw::SpriteCache::FileOf(Name(1)),
                    file2 = tw::SpriteCache::FileOf(Name(2));
  // s0's recipe changes (same size: only the key tells); s1's file is cut short; s2's is garbage.
  recipes[0] = R"({"size": [24, 32], "layers": [{"shape": "full", "color": "#FF0000"}]})";
  dir.Write("Sprites/s0.json", recipes[0]);
  std::filesystem::resize_file(file1, std::filesystem::file_size(file1) / 2);
  {
    std::ofstream out(file2, std::ios::binary | std::ios::trunc);
    out << "not a picture";
  }
  Restart();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Same(tw::Sprite::Get(Name(i)).Texture().Picture(), Expected(i))) << Name(i);
  Restart();  // and the files were mended
  tw::Image again;
  const tw::Image expected0 = Expected(0);
  // Reads the file directly, so a repaint cannot stand in for a bad file. The key is made from the
  // parsed and dumped recipe, so spacing in the JSON text does not affect it.
  EXPECT_TRUE(tw::SpriteCache::Read(file0, tw::SpriteCache::Key(nlohmann::json::parse(recipes[0]).dump()), 24,
                                    32, again));
  EXPECT_TRUE(Same(again, expected0));
  // s1 is 24 + 8 = 32 pixels wide, hence 32 x 32.
  EXPECT_TRUE(
      tw::SpriteCache::Holds(file1, tw::SpriteCache::Key(nlohmann::json::parse(recipes[1]).dump()), 32, 32));
}

// Nothing can be created at this path under /proc, so no file can take over the pixels. The
// textures then have to hold them, which is why Painted() is expected to be true here.
TEST_F(SpriteCacheTest, AFolderThatCannotBeWrittenStillPaintsEveryPicture) {
  tw::SpriteCache::SetFolder("/proc/tidewell-no-such-folder");
  tw::SpritePrepainter painter(2);
  painter.Finish();
  for (int i = 0; i < kSprites; ++i) {
    const tw::SpriteTexture& t = tw::Sprite::Get(Name(i)).Texture();
    EXPECT_TRUE(t.Painted()) << Name(i);
    EXPECT_TRUE(Same(t.Picture(), Expected(i))) << Name(i);
  }
}

}  // namespace
