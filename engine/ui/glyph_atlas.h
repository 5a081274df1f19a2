// Glyph pictures of a font face packed into textures, rasterised once per glyph on first use.
#pragma once

#include "engine/ui/ui_sprite.h"

namespace tw {

class FontFace;

class GlyphAtlas {
 public:
  /// The texture region of `c` in `face`'s atlas; rasterised and packed the first time it is asked
  /// for. A glyph the backend does not draw (or that does not fit) gets texture 0.
  static UiTextureRegion Region(FontFace& face, char32_t c);
  /// Sends the pages changed since the last call to the renderer (before a frame is submitted).
  static void Flush();
  /// Pages in use over every face (tests and statistics).
  static int PageCount();
};

}  // namespace tw
