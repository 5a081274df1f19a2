// Shelf packing of glyph pictures into 512 x 512 pages shared by every face (a page per face and
// size left most of each page empty, a megabyte twice over). A page keeps only the glyphs'
// coverage (a byte a pixel) and where each glyph lies, so that its texture can be made again when
// another renderer is installed; the texture is filled a glyph at a time.
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/font.h"

namespace tw {
namespace {

constexpr int PageSize = 512;
constexpr int Padding = 1;  // keeps neighbours out of linear filtering

struct GlyphBox {
  int x, y, w, h;
};

struct Page {
  std::vector<uint8_t> coverage = std::vector<uint8_t>(static_cast<size_t>(PageSize) * PageSize, 0);
  std::vector<GlyphBox> glyphs;
  size_t sent = 0;  // glyphs [0, sent) are in the texture
  TextureId texture{};
  uint32_t rendererSerial = 0;
  int shelfX = Padding, shelfY = Padding, shelfHeight = 0;
};

using FaceGlyphs = std::unordered_map<char32_t, std::pair<int, UiTextureRegion>>;  // page (-1: none), region

struct Atlases {
  std::vector<std::unique_ptr<Page>> pages;
  std::unordered_map<const FontFace*, FaceGlyphs> faces;
  GlyphBitmap scratch;
  std::vector<uint8_t> upload;  // one glyph's pixels on their way to a texture
};

Atlases& All() {
  static Atlases atlases;
  return atlases;
}

// Sends the glyphs placed since the last call: white, their coverage as alpha. Pixels around
// them stay transparent black, as the texture was made.
void SendGlyphs(Atlases& all, Page& page) {
  Renderer& r = Renderer::Current();
  for (; page.sent < page.glyphs.size(); ++page.sent) {
    const GlyphBox& g = page.glyphs[page.sent];
    all.upload.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h) * 4);
    uint8_t* out = all.upload.data();
    for (int row = 0; row < g.h; ++row) {
      const uint8_t* cov =
          &page.coverage[static_cast<size_t>(g.y + row) * PageSize + static_cast<size_t>(g.x)];
      for (int col = 0; col < g.w; ++col, out += 4) {
        out[0] = out[1] = out[2] = 255;
        out[3] = cov[col];
      }
    }
    r.UpdateTextureRegion(page.texture, g.x, g.y, g.w, g.h, all.upload.data());
  }
}

// The page's texture for the current renderer, made (again) when needed.
TextureId PageTexture(Atlases& all, Page& page) {
  if (page.rendererSerial != Renderer::CurrentSerial() || !page.texture) {
    page.texture = Renderer::Current().CreateBlankTexture(PageSize, PageSize);
    page.rendererSerial = Renderer::CurrentSerial();
    page.sent = 0;
    if (page.texture) SendGlyphs(all, page);
  }
  return page.texture;
}

// Finds room for a w x h picture; nullptr when it cannot fit any page.
Page* Place(Atlases& atlas, int w, int h, int& x, int& y, int& pageIndex) {
  if (w + 2 * Padding > PageSize || h + 2 * Padding > PageSize) return nullptr;
  for (size_t i = 0; i <= atlas.pages.size(); ++i) {
    if (i == atlas.pages.size()) atlas.pages.push_back(std::make_unique<Page>());
    Page& p = *atlas.pages[i];
    if (p.shelfX + w + Padding > PageSize) {  // next shelf
      p.shelfY += p.shelfHeight + Padding;
      p.shelfX = Padding;
      p.shelfHeight = 0;
    }
    if (p.shelfY + h + Padding > PageSize) continue;
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += w + Padding;
    if (h > p.shelfHeight) p.shelfHeight = h;
    pageIndex = static_cast<int>(i);
    return &p;
  }
  return nullptr;
}

}  // namespace

UiTextureRegion GlyphAtlas::Region(FontFace& face, char32_t c) {
  Atlases& all = All();
  FaceGlyphs& glyphs = all.faces[&face];
  auto it = glyphs.find(c);
  if (it == glyphs.end()) {
    std::pair<int, UiTextureRegion> entry{-1, UiTextureRegion{}};
    GlyphBitmap& bmp = all.scratch;
    int x = 0, y = 0, page = -1;
    if (face.Rasterize(c, bmp) && bmp.width > 0 && bmp.height > 0) {
      if (Page* p = Place(all, bmp.width, bmp.height, x, y, page)) {
        for (int row = 0; row < bmp.height; ++row)
          std::copy_n(&bmp.coverage[static_cast<size_t>(row) * static_cast<size_t>(bmp.width)], bmp.width,
                      &p->coverage[static_cast<size_t>(y + row) * PageSize + static_cast<size_t>(x)]);
        p->glyphs.push_back({x, y, bmp.width, bmp.height});
        constexpr float inv = 1.0f / PageSize;
        entry = {page, {TextureId{}, x * inv, y * inv, (x + bmp.width) * inv, (y + bmp.height) * inv}};
      }
    }
    it = glyphs.emplace(c, entry).first;
  }
  auto [page, region] = it->second;
  if (page >= 0) region.texture = PageTexture(all, *all.pages[static_cast<size_t>(page)]);
  return region;
}

void GlyphAtlas::Flush() {
  Atlases& all = All();
  for (auto& page : all.pages) {
    if (page->sent == page->glyphs.size()) continue;
    if (page->rendererSerial == Renderer::CurrentSerial() && page->texture) {
      SendGlyphs(all, *page);
    } else {
      PageTexture(all, *page);
    }
  }
}

int GlyphAtlas::PageCount() { return static_cast<int>(All().pages.size()); }

}  // namespace tw
