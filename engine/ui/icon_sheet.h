// The icon sheet of rich texts: sprite names by index for "<sprite=N>", and characters that a text
// can draw as pictures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// content/UI/icons.json: { "sprites": ["essence", "points", ...], "glyphs": { "$": "badge", ... } }.
/// "sprites" lists the sprite names that "<sprite=0>", "<sprite=1>" ... show; "glyphs" names a
/// sprite for single characters that texts with glyph pictures switched on draw as that sprite.
/// Loaded on first use and kept until the content cache is cleared; a malformed file throws
/// ContentError.
class IconSheet {
 public:
  static constexpr std::string_view ResourcePath = "UI/icons";
  struct Entry {
    std::string sprite;  ///< the sprite's name in the sprite library
  };
  /// Number of icons that "<sprite=N>" can name (N from 0 to Count() - 1).
  static int Count();
  /// Icon `index`: 0..Count()-1 are the listed sprites, later ones the glyph pictures.
  static const Entry* Get(int index);
  /// The entry index of the picture for character `c`, or -1.
  static int GlyphIcon(char32_t c);
  /// Entries in all (listed sprites and glyph pictures).
  static int EntryCount();
};

}  // namespace tw
