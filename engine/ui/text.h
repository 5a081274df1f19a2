// Texts of the user interface: plain labels (Text) and rich texts with inline icons and colour
// gradients (RichText), both laid out once per change and drawn from glyph textures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_sprite.h"

namespace tw {

struct GradientPreset;

/// Shared by Text and RichText. The layout is made again only when the text, a setting, the
/// rectangle's size, the canvas's pixel scale or the sprites change; a frame with the same text
/// allocates nothing. Glyphs are rasterised at the size they appear on screen (font size x the
/// canvas's pixels per unit; an element's own scale stretches them). Not a raycast target unless
/// set so.
class TextGraphic : public Graphic {
 public:
  TextGraphic() { raycastTarget = false; }

  const std::string& GetText() const { return text_; }
  /// Replaces the text; the same text again costs a comparison.
  void SetText(std::string_view text);

  FontStyle GetFontStyle() const { return settingsFont_; }
  void SetFontStyle(FontStyle style);
  float FontSize() const { return settings_.fontSize; }
  /// Canvas units per em.
  void SetFontSize(float size);
  TextAlignment Alignment() const { return settings_.alignment; }
  void SetAlignment(TextAlignment alignment);
  void SetWrap(bool wrap);
  void SetLineSpacing(float spacing);
  /// Icon height as a fraction of the font's ascent-to-descent height.
  void SetIconScale(float scale);

  /// The layout as of the last draw or UpdateLayout (boxes in the element's local space).
  const TextLayoutResult& Layout() const { return layout_; }
  const ParsedText& Parsed() const { return parsed_; }
  /// Lays the text out now for a canvas of `pixelsPerUnit` (tests; drawing does it by itself).
  void UpdateLayout(float pixelsPerUnit);
  /// Times the text was laid out (tests: a frame with nothing changed must not add one).
  int LayoutCount() const { return layoutCount_; }

  void Populate(UiDrawContext& context) override;

  /// Fields: those of every graphic, "text", "font" ("Regular" or "Bold"), "fontSize",
  /// "alignment" ("UpperLeft" ... "LowerRight"), "wrap", "lineSpacing".
  void ReadFields(const Fields& fields) override;

 protected:
  /// Fills the parsing context of this kind of text.
  virtual void MakeContext(RichTextContext& context) const = 0;
  /// Something the parse depends on changed.
  void Invalidate() { ++version_; }

 private:
  FontFace& FaceFor(float pixelsPerUnit) const;
  void EnsureLayout(float pixelsPerUnit);

  std::string text_;
  TextLayoutSettings settings_;
  FontStyle settingsFont_ = FontStyle::Regular;
  ParsedText parsed_;
  TextLayoutResult layout_;
  std::vector<UiTextureRegion> iconRegions_;  // per laid item (icons only filled)
  uint32_t version_ = 1;
  // What the current layout was made from.
  uint32_t laidVersion_ = 0;
  Vec2 laidSize_{-1, -1};
  int laidPixels_ = 0;
  uint32_t laidFonts_ = 0;
  uint32_t laidSprites_ = 0;
  int layoutCount_ = 0;
};

/// A label: every character shown as it stands.
class Text : public TextGraphic {
 protected:
  void MakeContext(RichTextContext& context) const override;
};

/// A text with markup: "<sprite=N>" shows icon N of the icon sheet (content/UI/icons.json),
/// "<gradient="Name">...</gradient>" colours characters with a preset (content/UI/gradients.json),
/// "<color=#RRGGBB>...</color>" with a colour; a malformed tag shows as text. A preset set on the
/// component colours the whole text (a tag inside it takes over for its part).
class RichText : public TextGraphic {
 public:
  /// The whole text's gradient preset; nullptr for none.
  const GradientPreset* GradientPresetOf() const { return preset_; }
  void SetGradientPreset(const GradientPreset* preset);
  /// The preset called `name` ("" for none); false, leaving no gradient, when it does not exist.
  bool SetGradientPreset(std::string_view name);
  /// Whether the characters that the icon sheet lists under "glyphs" are drawn as their pictures.
  bool GlyphIcons() const { return glyphIcons_; }
  void SetGlyphIcons(bool on);

  /// Fields: those of Text, "gradient" (preset name), "glyphIcons", "iconScale".
  void ReadFields(const Fields& fields) override;

 protected:
  void MakeContext(RichTextContext& context) const override;

 private:
  const GradientPreset* preset_ = nullptr;
  bool glyphIcons_ = false;
};

}  // namespace tw
