// A sprite drawn larger than it was painted is painted again by the background painter, never on
// the drawing thread; the larger texture replaces the smaller one once it is ready.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/content/content.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_prepainter.h"
#include "engine/render/sprite_scale.h"
#include "tests/support/half_scale_sprites.h"
#include "tests/support/temp_dir.h"

namespace {

struct Paint {
  std::thread::id thread;
  float scale;
};

// Records every paint; a gated painter holds a paint larger than the window's until Open().
class Painter {
 public:
  std::function<tw::Image(float)> Make(bool gated = false) {
    return [this, gated](float scale) {
      if (gated && scale > 0.5f) {
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_ = true;
        gate_.wait(lock, [this] { return open_; });
      }
      std::lock_guard<std::mutex> lock(mutex_);
      paints_.push_back({std::this_thread::get_id(), scale});
      return tw::Image(std::max(1, static_cast<int>(48 * scale)), std::max(1, static_cast<int>(40 * scale)));
    };
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    gate_.notify_all();
  }
  void AwaitWaiting() {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (waiting_) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::vector<Paint> Paints() {
    std::lock_guard<std::mutex> lock(mutex_);
    return paints_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable gate_;
  bool open_ = false, waiting_ = false;
  std::vector<Paint> paints_;
};

// Uses the texture as a draw does until its id changes (the raise landed) or time runs out.
tw::TextureId NextTexture(const tw::SpriteTexture& t, tw::TextureId old) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    const tw::TextureId id = t.Texture();
    if (id.id != old.id) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return old;
}

class SpriteRaiseTest : public tidewell::testing::HalfScaleSprites {
 protected:
  SpriteRaiseTest()
      : HalfScaleSprites(
            R"({"size": [48, 40], "layers": [{"shape": "circle", "radius": 14, "mode": "glow", "glow": 4}]})") {
  }

  Painter painter;
};

TEST_F(SpriteRaiseTest, ARaiseIsPaintedOnAWorkerAndSwappedInWhenReady) {
  tw::SpritePrepainter workers(1);
  auto t = std::make_shared<tw::SpriteTexture>(48, 40, painter.Make());
  const tw::TextureId small = t->Texture();
  ASSERT_NE(small.id, 0u);
  const uint32_t generation = tw::SpritePaintGeneration();

  t->Show(2.0f);
  // Until the worker is done the small texture is still drawn; nothing is painted here.
  const tw::TextureId large = NextTexture(*t, small);
  ASSERT_NE(large.id, small.id);
  EXPECT_NE(tw::SpritePaintGeneration(), generation);
  EXPECT_EQ(t->Texture().id, large.id);

  const std::vector<Paint> paints = painter.Paints();
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_EQ(paints[0].thread, std::this_thread::get_id());  // the first picture: nothing else to draw
  EXPECT_FLOAT_EQ(paints[0].scale, 0.5f);
  EXPECT_NE(paints[1].thread, std::this_thread::get_id());
  EXPECT_FLOAT_EQ(paints[1].scale, 1.0f);
  EXPECT_EQ(t->Width(), 48);
}

TEST_F(SpriteRaiseTest, RaisedTwiceBeforeTheWorkerGetsToItPaintsOnceAtTheLargerScale) {
  tw::SpritePrepainter workers(1);
  // The only worker is held by another raise while this one is asked for twice.
  Painter gate;
  auto busy = std::make_shared<tw::SpriteTexture>(48, 40, gate.Make(true));
  busy->Texture();
  busy->Show(1.0f);
  gate.AwaitWaiting();
  auto t = std::make_shared<tw::SpriteTexture>(48, 40, painter.Make());
  const tw::TextureId small = t->Texture();
  t->Show(0.7f);
  t->Show(1.5f);
  gate.Open();

  const tw::TextureId large = NextTexture(*t, small);
  ASSERT_NE(large.id, small.id);
  const std::vector<Paint> paints = painter.Paints();
  ASSERT_EQ(paints.size(), 2u);
  EXPECT_FLOAT_EQ(paints[1].scale, 1.0f);
  EXPECT_NE(paints[1].thread, std::this_thread::get_id());
}

TEST_F(SpriteRaiseTest, TheRaisedPictureIsWrittenToTheCache) {
  tidewell::testing::TempDir cache;
  tw::SpriteCache::SetFolder((cache.Path() / "tidewell").string());
  tw::Content::ClearCache();
  tw::SpritePrepainter workers(2);
  const tw::SpriteTexture& t = tw::Sprite::Get("disc").Texture();
  const tw::TextureId small = t.Texture();
  t.Show(0.9f);
  EXPECT_NE(NextTexture(t, small).id, small.id);
  EXPECT_TRUE(std::filesystem::exists(tw::SpriteCache::FileOf("disc", 1, 0.5f)));
  EXPECT_TRUE(std::filesystem::exists(tw::SpriteCache::FileOf("disc", 0.5f, 0.5f)));
}

TEST_F(SpriteRaiseTest, TearingDownWithARaisePendingLeavesAUsableTexture) {
  auto t = std::make_shared<tw::SpriteTexture>(48, 40, painter.Make());
  Painter gate;
  auto busy = std::make_shared<tw::SpriteTexture>(48, 40, gate.Make(true));
  std::thread opener;
  {
    tw::SpritePrepainter workers(1);
    busy->Texture();
    t->Texture();
    busy->Show(1.0f);
    gate.AwaitWaiting();
    t->Show(1.0f);  // queued behind the held worker
    // The renderer goes, then the painter, while that raise still waits.
    tw::Renderer::SetCurrent(nullptr);
    renderer.reset();
    opener = std::thread([&gate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gate.Open();
    });
  }
  opener.join();
  renderer = tw::CreateNullRenderer();
  tw::Renderer::SetCurrent(renderer.get());
  // With no painter left, a new renderer's texture is painted as drawn, here.
  EXPECT_NE(t->Texture().id, 0u);
  EXPECT_EQ(t->Picture().Width(), 48);
  EXPECT_EQ(painter.Paints().back().thread, std::this_thread::get_id());
  EXPECT_FLOAT_EQ(painter.Paints().back().scale, 1.0f);
}

}  // namespace
