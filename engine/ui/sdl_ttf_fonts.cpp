// TrueType faces through SDL2_ttf: metrics from the font, glyphs rendered white and cropped to
// their inked box.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "engine/ui/font.h"
#include "engine/ui/ttf_fonts.h"

namespace tw {
namespace {

// Opens TrueType files and turns their glyphs into metrics and 8-bit coverage. InstallTtfFonts
// comes first: it starts the library, tries both files and only then hands a TtfBackend to Fonts.
// The backend opens a TtfFace for a requested style and pixel size, and falls back when a file no
// longer opens. Each face owns its font handle through FontPtr, so faces must be destroyed before
// SDL2_ttf is shut down.
struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

class TtfFace final : public FontFace {
 public:
  TtfFace(FontPtr font, int px) : font_(std::move(font)), px_(px) {}
  int PixelSize() const override { return px_; }
  float Ascent() const override { return static_cast<float>(TTF_FontAscent(font_.get())); }
  float Descent() const override { return static_cast<float>(TTF_FontDescent(font_.get())); }
  float LineSkip() const override { return static_cast<float>(TTF_FontLineSkip(font_.get())); }

  // Values are in pixels, with the vertical ones measured up from the baseline. A failing query
  // yields default metrics.
  GlyphMetrics Metrics(char32_t c) override {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_.get(), Provided(c), &minx, &maxx, &miny, &maxy, &advance) != 0) return {};
    return {static_cast<float>(advance), static_cast<float>(minx), static_cast<float>(maxx),
            static_cast<float>(miny), static_cast<float>(maxy)};
  }

  // Returns false when there is nothing to draw or a step fails; `out` is written only after the
  // glyph has been rendered and converted.
  bool Rasterize(char32_t c, GlyphBitmap& out) override {
    // The same substitution as in Metrics, so the picture and the advance belong to the same
    // glyph.
    c = Provided(c);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_.get(), c, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    if (maxx <= minx || maxy <= miny) return false;  // nothing inked (a space)
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_.get(), c, SDL_Color{255, 255, 255, 255});
    if (!rendered) return false;
    // Fixes the pixel layout: in ARGB8888 alpha is the top byte of the 32-bit value, which the
    // shift by 24 below relies on. Since the glyph is rendered in opaque white, that alpha is its
    // coverage.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return false;
    // The rendered picture starts at min(0, minx) across and at the ascent line down.
    int x0 = minx - std::min(0, minx), y0 = TTF_FontAscent(font_.get()) - maxy;
    // The crop starts at (x0, y0) in the picture. A minx of 3 gives x0 = 3, while -2 gives 0
    // because the picture already begins there; an ascent of 20 with maxy 15 skips 5 rows.
    out.width = maxx - minx;
    out.height = maxy - miny;
    // Filled with zeros first, so pixels that the bounds checks below skip stay blank.
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    SDL_LockSurface(s);
    for (int y = 0; y < out.height; ++y) {
      int sy = y0 + y;
      if (sy < 0 || sy >= s->h) continue;
      // The pitch is in bytes and may exceed four times the width, so the row is found on a byte
      // pointer before the cast.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + sy * s->pitch);
      for (int x = 0; x < out.width; ++x) {
        int sx = x0 + x;
        if (sx >= 0 && sx < s->w)
          out.coverage[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
              static_cast<uint8_t>(row[sx] >> 24);
      }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
  }

 private:
  // The character itself, or the replacement glyph when the font lacks it.
  char32_t Provided(char32_t c) const {
    if (TTF_GlyphIsProvided32(font_.get(), c)) return c;
    return TTF_GlyphIsProvided32(font_.get(), 0xFFFD) ? 0xFFFD : U'?';
  }
  FontPtr font_;
  int px_;
};

class TtfBackend final : public FontBackend {
 public:
  TtfBackend(std::string regular, std::string bold) : regular_(std::move(regular)), bold_(std::move(bold)) {}
  ~TtfBackend() override = default;

  std::unique_ptr<FontFace> Open(FontStyle style, int pixelSize) override {
    const std::string& file = style == FontStyle::Bold ? bold_ : regular_;
    FontPtr font(TTF_OpenFont(file.c_str(), pixelSize));
    // A bold file that does not open gives way to the regular one.
    if (!font) font.reset(TTF_OpenFont(regular_.c_str(), pixelSize));
    if (!font) return MakeFixedFontBackend()->Open(style, pixelSize);  // the file went away since start-up
    return std::make_unique<TtfFace>(std::move(font), pixelSize);
  }

 private:
  std::string regular_;
  std::string bold_;
};

}  // namespace

// On failure the backend in use stays in place, and the reason is stored when `error` is not null.
// A library that is already running is not started again.
bool InstallTtfFonts(std::string* error, const std::string& regularFile, const std::string& boldFile) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (error) *error = std::string("font library: ") + TTF_GetError();
    return false;
  }
  for (const std::string* file : {&regularFile, &boldFile}) {
    // Only tests that the file opens; the handle closes at the end of each turn, and faces open
    // the file again at their own sizes.
    FontPtr probe(TTF_OpenFont(file->c_str(), 16));
    if (!probe) {
      if (error) *error = "cannot open font " + *file + ": " + TTF_GetError();
      return false;
    }
  }
  Fonts::SetBackend(std::make_unique<TtfBackend>(regularFile, boldFile));
  return true;
}

}  // namespace tw
