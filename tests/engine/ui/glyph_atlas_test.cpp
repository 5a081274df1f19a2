// Glyphs of every face and size share the atlas pages: a page fills before another is made; a
// page's texture gets each glyph as it comes, and all of them again from another renderer.
#include "engine/ui/glyph_atlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

// A null renderer that keeps what was sent to its textures.
class RecordingRenderer final : public tw::Renderer {
 public:
  struct Upload {
    tw::TextureId texture;
    int x, y, w, h;
    std::vector<uint8_t> rgba;
  };
  int OutputWidth() const override { return inner_->OutputWidth(); }
  int OutputHeight() const override { return inner_->OutputHeight(); }
  tw::TextureId CreateTexture(const tw::Image& image, tw::TextureFilter f) override {
    return inner_->CreateTexture(image, f);
  }
  bool UpdateTexture(tw::TextureId t, const tw::Image& image) override {
    return inner_->UpdateTexture(t, image);
  }
  tw::TextureId CreateBlankTexture(int w, int h, tw::TextureFilter f) override {
    ++blanks;
    return inner_->CreateBlankTexture(w, h, f);
  }
  bool UpdateTextureRegion(tw::TextureId t, int x, int y, int w, int h, const uint8_t* rgba) override {
    uploads.push_back({t, x, y, w, h, std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(w * h * 4))});
    return inner_->UpdateTextureRegion(t, x, y, w, h, rgba);
  }
  void DestroyTexture(tw::TextureId t) override { inner_->DestroyTexture(t); }
  tw::Vec2 TextureSize(tw::TextureId t) const override { return inner_->TextureSize(t); }
  tw::RenderTargetId CreateRenderTarget(int w, int h) override { return inner_->CreateRenderTarget(w, h); }
  void DestroyRenderTarget(tw::RenderTargetId t) override { inner_->DestroyRenderTarget(t); }
  void SetRenderTarget(tw::RenderTargetId t) override { inner_->SetRenderTarget(t); }
  int TargetWidth() const override { return inner_->TargetWidth(); }
  int TargetHeight() const override { return inner_->TargetHeight(); }
  void BeginFrame(tw::Color c) override { inner_->BeginFrame(c); }
  void SetClipRect(const tw::ClipRect* r) override { inner_->SetClipRect(r); }
  void DrawTriangles(tw::TextureId t, tw::BlendMode b, const tw::Vertex* v, int vc, const int* i,
                     int ic) override {
    inner_->DrawTriangles(t, b, v, vc, i, ic);
  }
  bool ReadPixels(tw::Image& out) override { return inner_->ReadPixels(out); }
  void Present() override { inner_->Present(); }
  const tw::RenderStats& Stats() const override { return inner_->Stats(); }

  int blanks = 0;
  std::vector<Upload> uploads;

 private:
  std::unique_ptr<tw::Renderer> inner_ = tw::CreateNullRenderer();
};

// A face whose glyph c is a w x h ramp of coverage starting at c's code.
class RampFace final : public tw::FontFace {
 public:
  int PixelSize() const override { return 10; }
  float Ascent() const override { return 10; }
  float Descent() const override { return 0; }
  float LineSkip() const override { return 10; }
  tw::GlyphMetrics Metrics(char32_t) override { return {}; }
  bool Rasterize(char32_t c, tw::GlyphBitmap& out) override {
    out.width = 3;
    out.height = 2;
    out.coverage.clear();
    for (int i = 0; i < 6; ++i) out.coverage.push_back(static_cast<uint8_t>(c + i));
    return true;
  }
};

// Where a region lies on its 512 x 512 page, in pixels.
int PixelOf(float uv) { return static_cast<int>(uv * 512 + 0.5f); }

// The uploads to `texture` at the glyph's place.
std::vector<RecordingRenderer::Upload> SentFor(const RecordingRenderer& r, const tw::UiTextureRegion& g,
                                               tw::TextureId texture) {
  std::vector<RecordingRenderer::Upload> found;
  for (const RecordingRenderer::Upload& u : r.uploads)
    if (u.texture == texture && u.x == PixelOf(g.u0) && u.y == PixelOf(g.v0)) found.push_back(u);
  return found;
}

TEST(GlyphAtlas, EachGlyphReachesThePageTextureWhiteWithItsCoverageAndAllAgainForAnotherRenderer) {
  static RampFace face;
  auto first = std::make_unique<RecordingRenderer>();
  tw::Renderer::SetCurrent(first.get());
  const tw::UiTextureRegion a = tw::GlyphAtlas::Region(face, U'A');
  ASSERT_NE(a.texture.id, 0u);
  tw::GlyphAtlas::Flush();
  std::vector<RecordingRenderer::Upload> sent = SentFor(*first, a, a.texture);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].w, 3);
  EXPECT_EQ(sent[0].h, 2);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sent[0].rgba[static_cast<size_t>(4 * i)], 255);
    EXPECT_EQ(sent[0].rgba[static_cast<size_t>(4 * i + 3)], 'A' + i) << i;
  }

  // A new glyph is sent with the next flush, alone.
  const size_t before = first->uploads.size();
  const tw::UiTextureRegion b = tw::GlyphAtlas::Region(face, U'a');
  tw::GlyphAtlas::Flush();
  ASSERT_EQ(first->uploads.size(), before + 1);
  EXPECT_EQ(first->uploads.back().rgba[3], 'a');
  tw::GlyphAtlas::Flush();
  EXPECT_EQ(first->uploads.size(), before + 1) << "nothing new, nothing sent";

  // Another renderer: a blank page, then every glyph on it from the coverage kept.
  auto second = std::make_unique<RecordingRenderer>();
  tw::Renderer::SetCurrent(second.get());
  const tw::TextureId page = tw::GlyphAtlas::Region(face, U'A').texture;
  ASSERT_NE(page.id, 0u);
  EXPECT_GE(second->blanks, 1);
  for (const tw::UiTextureRegion* g : {&a, &b}) {
    sent = SentFor(*second, *g, page);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rgba[3], g == &a ? 'A' : 'a');
  }
  tw::Renderer::SetCurrent(nullptr);
}

}  // namespace
