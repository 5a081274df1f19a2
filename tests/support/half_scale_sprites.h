// A content folder with one sprite recipe ("disc"), a null renderer and a window that paints at
// half size: the set-up of the tests of sprites painted for the pixels they cover.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/content.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_scale.h"
#include "tests/support/temp_dir.h"

namespace tidewell::testing {

class HalfScaleSprites : public ::testing::Test {
 protected:
  explicit HalfScaleSprites(const std::string& discRecipe)
      : previous(tw::Content::Root()), renderer(tw::CreateNullRenderer()) {
    dir.Write("Sprites/disc.json", discRecipe);
    tw::Content::SetRoot(dir.Path().string());
    tw::Renderer::SetCurrent(renderer.get());
    tw::SetSpritePaintScale(0.5f);
  }
  ~HalfScaleSprites() override {
    tw::SetSpritePaintScale(1);
    tw::SpriteCache::SetFolder({});
    tw::Renderer::SetCurrent(nullptr);
    tw::Content::SetRoot(previous);
  }

  TempDir dir;
  std::string previous;
  std::unique_ptr<tw::Renderer> renderer;
};

}  // namespace tidewell::testing
