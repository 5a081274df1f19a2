// Glyphs of every face and size share the atlas pages: a page fills before another is made.
#include "engine/ui/glyph_atlas.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/renderer.h"
#include "engine/ui/font.h"

namespace {

// A face whose glyphs are solid squares of its pixel size.
class SquareFace final : public tw::FontFace {
 public:
  explicit SquareFace(int size) : size_(size) {}
  int PixelSize() const override { return size_; }
  float Ascent() const override { return static_cast<float>(size_); }
  float Descent() const override { return 0; }
  float LineSkip() const override { return static_cast<float>(size_); }
  tw::GlyphMetrics Metrics(char32_t) override { return {}; }
  bool Rasterize(char32_t, tw::GlyphBitmap& out) override {
    out.width = out.height = size_;
    out.coverage.assign(static_cast<size_t>(size_ * size_), 255);
    return true;
  }

 private:
  int size_;
};

TEST(GlyphAtlas, FacesOfEverySizeShareOnePageUntilItIsFull) {
  std::unique_ptr<tw::Renderer> renderer = tw::CreateNullRenderer();
  tw::Renderer::SetCurrent(renderer.get());
  const int before = tw::GlyphAtlas::PageCount();
  // The atlas keeps glyphs by face for the life of the process, as the fonts' faces live.
  static SquareFace small(12), medium(20), large(40), huge(200);
  for (tw::FontFace* face : {static_cast<tw::FontFace*>(&small), static_cast<tw::FontFace*>(&medium),
                             static_cast<tw::FontFace*>(&large)})
    for (char32_t c = U'a'; c <= U'j'; ++c) EXPECT_NE(tw::GlyphAtlas::Region(*face, c).texture.id, 0u);
  // A twelfth of a page between them: at most the page in use and one more.
  EXPECT_LE(tw::GlyphAtlas::PageCount() - before, 1);
  // The same glyph of two faces are two pictures.
  const tw::UiTextureRegion a = tw::GlyphAtlas::Region(small, U'a'), b = tw::GlyphAtlas::Region(medium, U'a');
  EXPECT_FALSE(a.texture == b.texture && a.u0 == b.u0 && a.v0 == b.v0);
  // Glyphs that cannot share a page any more move on to another.
  const int pages = tw::GlyphAtlas::PageCount();
  for (char32_t c = U'a'; c <= U'h'; ++c) tw::GlyphAtlas::Region(huge, c);
  EXPECT_GE(tw::GlyphAtlas::PageCount(), pages + 1);
  tw::Renderer::SetCurrent(nullptr);
}

}  // namespace
