// The face cache and the fixed-metric backend used headless.
#include "engine/ui/font.h"

#include <algorithm>
#include <utility>

#include "engine/core/math.h"

namespace tw {
namespace {

// Keeps one open face per style and pixel size, and supplies a backend whose metrics are fixed
// multiples of the pixel size. Face searches the cache and opens a face on a miss; SetBackend
// retires the cached faces instead of destroying them and raises the generation, which tells
// callers that earlier layouts are stale.
class FixedFace final : public FontFace {
 public:
  explicit FixedFace(int px) : px_(px) {}
  int PixelSize() const override { return px_; }
  float Ascent() const override { return 0.8f * static_cast<float>(px_); }
  float Descent() const override { return -0.2f * static_cast<float>(px_); }
  float LineSkip() const override { return 1.2f * static_cast<float>(px_); }
  GlyphMetrics Metrics(char32_t c) override {
    float em = static_cast<float>(px_);
    if (c == ' ' || c == '\t' || c == '\n') return {0.5f * em, 0, 0, 0, 0};
    // At 20 pixels a glyph advances 10, with its box from 1 to 9 across and 0 to 14 up.
    return {0.5f * em, 0.05f * em, 0.45f * em, 0, 0.7f * em};
  }
  bool Rasterize(char32_t, GlyphBitmap&) override { return false; }

 private:
  int px_;
};

class FixedBackend final : public FontBackend {
 public:
  std::unique_ptr<FontFace> Open(FontStyle, int pixelSize) override {
    return std::make_unique<FixedFace>(pixelSize);
  }
};

struct FaceCache {
  std::unique_ptr<FontBackend> backend = MakeFixedFontBackend();
  struct Entry {
    FontStyle style;
    int px;
    std::unique_ptr<FontFace> face;
  };
  std::vector<Entry> faces;
  std::vector<std::unique_ptr<FontFace>> retired;  // faces a text may still hold this frame
  uint32_t generation = 1;
};

FaceCache& Cache() {
  static FaceCache cache;
  return cache;
}

}  // namespace

std::unique_ptr<FontBackend> MakeFixedFontBackend() { return std::make_unique<FixedBackend>(); }

FontFace& Fonts::Face(FontStyle style, int pixelSize) {
  // Clamped before the search, so sizes 0 and 1 share one entry.
  pixelSize = math::Clamp(pixelSize, 1, 512);
  FaceCache& c = Cache();
  for (auto& e : c.faces)
    if (e.style == style && e.px == pixelSize) return *e.face;
  // Growing the vector moves the owning pointers, not the faces, so references returned earlier
  // stay valid.
  c.faces.push_back({style, pixelSize, c.backend->Open(style, pixelSize)});
  return *c.faces.back().face;
}

void Fonts::SetBackend(std::unique_ptr<FontBackend> backend) {
  FaceCache& c = Cache();
  for (auto& e : c.faces) c.retired.push_back(std::move(e.face));
  c.faces.clear();
  // A null argument selects the fixed backend, so Face can open without a check.
  c.backend = backend ? std::move(backend) : MakeFixedFontBackend();
  ++c.generation;
}

uint32_t Fonts::Generation() { return Cache().generation; }

}  // namespace tw
