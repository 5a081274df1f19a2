// The icon sheet of rich texts: sprite names by index for "<sprite=N>", and characters that a text
// can draw as pictures.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_sprite.h"

namespace tw {

class Sprite;

/// content/UI/icons.json: { "sprites": [<icon>, ...], "glyphs": { "$": <icon>, ... } }.
/// "sprites" lists the icons that "<sprite=0>", "<sprite=1>" ... show; "glyphs" gives pictures for
/// single characters that texts with glyph pictures switched on draw as icons. An icon is a sprite
/// name of the sprite library ("essence"), or a shape recipe of its own (the recipe format of the
/// sprite library, with a "name"), painted when the sheet loads. Loaded on first use and kept
/// until the content cache is cleared; a malformed file throws ContentError.
class IconSheet {
 public:
  static constexpr std::string_view ResourcePath = "UI/icons";
  struct Entry {
    std::string sprite;                 ///< the sprite's name (in the library, or the recipe's own name)
    std::shared_ptr<const Sprite> own;  ///< the painted recipe, or nullptr for a library sprite
  };
  /// The picture of entry `index`; false when there is no such entry or sprite.
  static bool Picture(int index, UiSprite& out);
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
