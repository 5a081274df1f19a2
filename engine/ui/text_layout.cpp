// Line breaking and alignment of text items.
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace tw {
namespace {

struct Pen {
  float x = 0;
  int lineStart = 0;     // first item of the current line in out.items
  int breakAfter = -1;   // out.items size at the last space of the line, or -1
  float breakX = 0;      // pen x after that space
  float breakWidth = 0;  // the line's width up to that space
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

void LayoutText(const ParsedText& text, FontFace& face, const TextLayoutSettings& s, const UiRect& rect,
                IconAspectFn iconAspect, TextLayoutResult& out) {
  out.Clear();
  float px = static_cast<float>(face.PixelSize());
  float u = px > 0 ? s.fontSize / px : 0;  // canvas units per font pixel
  float ascent = face.Ascent() * u, descent = face.Descent() * u;
  float lineHeight = face.LineSkip() * u * s.lineSpacing;
  float iconHeight = (ascent - descent) * s.iconScale;
  float maxWidth = s.wrap && rect.width > 0 ? rect.width : 0;

  // First pass: x positions from the line's start, boxes relative to the baseline.
  std::vector<TextLine>& lines = out.lines;
  Pen pen;
  float lineWidth = 0;  // up to the last visible item of the line
  auto endLine = [&](int endItem, float width) {
    lines.push_back({pen.lineStart, endItem, width});
    pen.lineStart = endItem;
    pen.breakAfter = -1;
  };

  for (const TextItem& item : text.items) {
    if (item.ch == '\n') {
      endLine(static_cast<int>(out.items.size()), lineWidth);
      pen.x = lineWidth = 0;
      continue;
    }
    GlyphMetrics m;
    LaidItem laid;
    laid.ch = item.ch;
    laid.icon = item.icon;
    laid.style = item.style;
    float advance;
    if (item.icon >= 0) {
      float aspect = iconAspect ? iconAspect(item.icon) : 1.0f;
      float w = iconHeight * (aspect > 0 ? aspect : 1.0f);
      laid.box = {0, descent + (ascent - descent - iconHeight) * 0.5f, w, iconHeight};
      advance = w + 0.05f * s.fontSize;
    } else {
      m = face.Metrics(item.ch);
      laid.box = {m.minX * u, m.minY * u, (m.maxX - m.minX) * u, (m.maxY - m.minY) * u};
      advance = m.advance * u;
    }
    if (IsSpace(item.ch)) {
      pen.breakAfter = static_cast<int>(out.items.size());
      pen.breakWidth = lineWidth;
      pen.breakX = pen.x + advance;
      pen.x += advance;
      continue;
    }
    float right = pen.x + std::max(advance, laid.box.x + laid.box.width);
    if (maxWidth > 0 && right > maxWidth && static_cast<int>(out.items.size()) > pen.lineStart) {
      if (pen.breakAfter > pen.lineStart) {
        // Move the word begun after the last space to a new line.
        int wordStart = pen.breakAfter;
        float shift = pen.breakX;
        endLine(wordStart, pen.breakWidth);
        for (size_t i = static_cast<size_t>(wordStart); i < out.items.size(); ++i)
          out.items[i].box.x -= shift;
        pen.x -= shift;
        lineWidth = pen.x;
      } else {
        endLine(static_cast<int>(out.items.size()), lineWidth);
        pen.x = lineWidth = 0;
      }
    }
    laid.box.x += pen.x;
    out.items.push_back(laid);
    pen.x += advance;
    lineWidth = std::max(lineWidth, pen.x);
  }
  endLine(static_cast<int>(out.items.size()), lineWidth);

  // Second pass: align the block and each line in the rectangle.
  int n = static_cast<int>(lines.size());
  float blockHeight = (n - 1) * lineHeight + (ascent - descent);
  int row = static_cast<int>(s.alignment) / 3, col = static_cast<int>(s.alignment) % 3;
  float top = row == 0   ? rect.y + rect.height
              : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                         : rect.y + blockHeight;
  float widest = 0;
  for (int l = 0; l < n; ++l) {
    const TextLine& line = lines[static_cast<size_t>(l)];
    widest = std::max(widest, line.width);
    float x0 = col == 0   ? rect.x
               : col == 1 ? rect.x + (rect.width - line.width) * 0.5f
                          : rect.x + rect.width - line.width;
    float baseline = top - ascent - l * lineHeight;
    for (int i = line.begin; i < line.end; ++i) {
      UiRect& b = out.items[static_cast<size_t>(i)].box;
      b.x += x0;
      b.y += baseline;
    }
  }
  out.lineCount = n;
  out.preferredSize = {widest, text.items.empty() ? 0 : blockHeight};
}

}  // namespace tw
