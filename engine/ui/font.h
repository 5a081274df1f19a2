// Fonts of the user interface: faces at a pixel size with glyph metrics, from a backend chosen at
// start-up (the TrueType one in the windowed game, fixed metrics headless and in tests).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

enum class FontStyle : uint8_t { Regular, Bold };

/// Metrics of one glyph in pixels, y up from the baseline.
struct GlyphMetrics {
  float advance = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;  ///< the inked box
};

/// A glyph's pixels: width x height, 8-bit coverage, rows from the top.
struct GlyphBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
};

/// One font at one pixel size.
class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual int PixelSize() const = 0;
  /// Pixels from the baseline up to the top of the tallest glyph.
  virtual float Ascent() const = 0;
  /// Pixels from the baseline down to the bottom of the lowest glyph (negative).
  virtual float Descent() const = 0;
  /// Pixels from one baseline to the next.
  virtual float LineSkip() const = 0;
  /// Metrics of `c`; a character the font lacks gets the metrics of its replacement glyph.
  virtual GlyphMetrics Metrics(char32_t c) = 0;
  /// Rasterises `c` (white coverage, the box of Metrics); false when the backend draws nothing.
  virtual bool Rasterize(char32_t c, GlyphBitmap& out) = 0;
};

/// Opens faces; one backend serves the whole process.
class FontBackend {
 public:
  virtual ~FontBackend() = default;
  /// A face of `style` at `pixelSize` (1 or more); never null.
  virtual std::unique_ptr<FontFace> Open(FontStyle style, int pixelSize) = 0;
};

class Fonts {
 public:
  /// The face of `style` at `pixelSize` (clamped to 1..512), opened once and cached.
  static FontFace& Face(FontStyle style, int pixelSize);
  /// Replaces the backend and forgets every cached face (start-up, before any text is drawn).
  static void SetBackend(std::unique_ptr<FontBackend> backend);
  /// Bumped each time the backend changes, so that texts lay themselves out again.
  static uint32_t Generation();
};

/// The headless backend: every glyph is 0.5 em wide (a box from 0.05 to 0.45 em, baseline to
/// 0.7 em; a space is empty), ascent 0.8 em, descent -0.2 em, line skip 1.2 em; nothing is drawn.
/// Widths are exact multiples, which keeps layout tests simple.
std::unique_ptr<FontBackend> MakeFixedFontBackend();

}  // namespace tw
