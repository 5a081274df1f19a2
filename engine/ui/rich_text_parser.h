// Rich text markup: inline icons "<sprite=N>", colour gradients "<gradient="Name">...</gradient>"
// and colours "<color=#RRGGBB>...</color>", turned into a flat list of characters and icons.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/color_gradient.h"

namespace tw {

/// How a run of characters is coloured: the text's colour times `color`, then times the gradient's
/// corners when there is one.
struct TextStyle {
  Color color = Color::White();
  const ColorGradient* gradient = nullptr;
  bool operator==(const TextStyle&) const = default;
};

/// One character or icon of a parsed text.
struct TextItem {
  char32_t ch = 0;     ///< the character ('\n' breaks the line); 0 for an icon
  int icon = -1;       ///< icon sheet entry, or -1 for a character
  uint16_t style = 0;  ///< index into ParsedText::styles
};

struct ParsedText {
  std::vector<TextItem> items;
  std::vector<TextStyle> styles;  ///< styles[0] is the text's own
  void Clear() {
    items.clear();
    styles.clear();
  }
};

/// What the markup may refer to.
struct RichTextContext {
  bool richText = true;  ///< false: every character is shown as it stands
  int iconCount = 0;     ///< "<sprite=N>" is an icon for 0 <= N < iconCount
  /// The gradient called `name`, or nullptr when there is none.
  const ColorGradient* (*findGradient)(std::string_view name) = nullptr;
  /// The icon entry for a character drawn as a picture, or -1; nullptr: none is.
  int (*glyphIcon)(char32_t c) = nullptr;
  /// The text's own gradient (a preset set on the component), or nullptr.
  const ColorGradient* baseGradient = nullptr;
};

/// Parses `text` (UTF-8; a broken byte shows as U+FFFD) into `out`, reusing its storage: nothing is
/// allocated once `out` has held a text as long. A tag that is malformed, names an icon the sheet
/// lacks, names an unknown gradient, or closes what is not open is shown as the text it is.
/// A gradient or colour left open runs to the end of the text.
void ParseRichText(std::string_view text, const RichTextContext& context, ParsedText& out);

/// Decodes one UTF-8 code point at `i` and advances `i`; U+FFFD for a broken sequence.
char32_t DecodeUtf8(std::string_view s, size_t& i);

}  // namespace tw
