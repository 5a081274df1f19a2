// Lays out the characters and icons of a parsed text inside a rectangle: lines, word wrap,
// alignment. Pure arithmetic on font metrics, so it runs the same headless.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_parser.h"

namespace tw {

class FontFace;

enum class TextAlignment : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextLayoutSettings {
  float fontSize = 40;    ///< canvas units per em
  float lineSpacing = 1;  ///< times the font's line skip
  float iconScale = 1;    ///< icon height as a fraction of the font's ascent-to-descent height
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool wrap = false;  ///< break lines at spaces to stay within the rectangle's width
};

/// One drawn character or icon: its box in the rectangle's local space (canvas units).
struct LaidItem {
  UiRect box;
  char32_t ch = 0;  ///< 0 for an icon
  int icon = -1;
  uint16_t style = 0;
};

/// Items [begin, end) of `items` form one line, `width` canvas units wide (trailing spaces left out).
struct TextLine {
  int begin = 0, end = 0;
  float width = 0;
};

struct TextLayoutResult {
  std::vector<LaidItem> items;  ///< visible characters and icons only (no spaces or breaks)
  std::vector<TextLine> lines;
  Vec2 preferredSize;  ///< width of the widest line, height of all lines (canvas units)
  int lineCount = 0;
  void Clear() {
    items.clear();
    lines.clear();
    preferredSize = {};
    lineCount = 0;
  }
};

/// Width over height of icon `entry`; nullptr: every icon is square.
using IconAspectFn = float (*)(int entry);

/// Lays `text` out in `rect` with `face` (whose pixels are face.PixelSize() per em), reusing `out`'s
/// storage. Overflowing text is not clipped; a word longer than the width gets a line of its own.
void LayoutText(const ParsedText& text, FontFace& face, const TextLayoutSettings& settings,
                const UiRect& rect, IconAspectFn iconAspect, TextLayoutResult& out);

}  // namespace tw
