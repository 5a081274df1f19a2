// Shelf packing of glyph pictures into 512 x 512 pages shared by every face (a page per face and
// size left most of each page empty, a megabyte twice over); the pictures stay in memory so that
// the pages can be made again when another renderer is installed.
#include "engine/ui/glyph_atlas.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/ui/font.h"

namespace tw {
namespace {

constexpr int PageSize = 512;
constexpr int Padding = 1;  // keeps neighbours out of linear filtering

struct Page {
  Image pixels{PageSize, PageSize};
  TextureId texture{};
  uint32_t rendererSerial = 0;
  bool dirty = false;
  int shelfX = Padding, shelfY = Padding, shelfHeight = 0;
};

using FaceGlyphs = std::unordered_map<char32_t, std::pair<int, UiTextureRegion>>;  // page (-1: none), region

struct Atlases {
  std::vector<std::unique_ptr<Page>> pages;
  std::unordered_map<const FontFace*, FaceGlyphs> faces;
  GlyphBitmap scratch;
};

Atlases& All() {
  static Atlases atlases;
  return atlases;
}

// The page's texture for the current renderer, made (again) when needed.
TextureId PageTexture(Page& page) {
  Renderer& r = Renderer::Current();
  if (page.rendererSerial != Renderer::CurrentSerial() || !page.texture) {
    page.texture = r.CreateTexture(page.pixels);
    page.rendererSerial = Renderer::CurrentSerial();
    page.dirty = false;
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
          for (int col = 0; col < bmp.width; ++col)
            p->pixels.Set(x + col, y + row,
                          {255, 255, 255,
                           bmp.coverage[static_cast<size_t>(row) * static_cast<size_t>(bmp.width) +
                                        static_cast<size_t>(col)]});
        p->dirty = true;
        constexpr float inv = 1.0f / PageSize;
        entry = {page, {TextureId{}, x * inv, y * inv, (x + bmp.width) * inv, (y + bmp.height) * inv}};
      }
    }
    it = glyphs.emplace(c, entry).first;
  }
  auto [page, region] = it->second;
  if (page >= 0) region.texture = PageTexture(*all.pages[static_cast<size_t>(page)]);
  return region;
}

void GlyphAtlas::Flush() {
  for (auto& page : All().pages)
    if (page->dirty) {
      if (page->rendererSerial == Renderer::CurrentSerial() && page->texture)
        Renderer::Current().UpdateTexture(page->texture, page->pixels);
      else
        PageTexture(*page);
      page->dirty = false;
    }
}

int GlyphAtlas::PageCount() { return static_cast<int>(All().pages.size()); }

}  // namespace tw
