// Layout caching and drawing of texts.
#include "engine/ui/text.h"

#include <cmath>

#include "engine/content/fields.h"
#include "engine/ui/color_gradient.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/icon_sheet.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprite.h"

namespace tw {
namespace {

// Draws text from a cached layout that is rebuilt when something it was made from has changed.
// Setters call Invalidate only for a value that differs. EnsureLayout then runs the steps in
// order: MakeContext says what markup may refer to, ParseRichText makes items and styles,
// LayoutText places them in the rectangle, and the icon regions are looked up. Populate goes
// through EnsureLayout before it turns the items into quads. Text and RichText differ in the
// context they supply.
float IconAspect(int entry) {
  UiSprite s;
  if (!IconSheet::Picture(entry, s) || s.size.y <= 0) return 1;
  return s.size.x / s.size.y;
}

const ColorGradient* FindPresetGradient(std::string_view name) {
  const GradientPreset* p = GradientPresets::Find(name);
  return p ? &p->gradient : nullptr;
}

}  // namespace

void TextGraphic::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  Invalidate();
}

void TextGraphic::SetFontStyle(FontStyle style) {
  if (style != settingsFont_) settingsFont_ = style, Invalidate();
}
void TextGraphic::SetFontSize(float size) {
  if (size != settings_.fontSize) settings_.fontSize = size, Invalidate();
}
void TextGraphic::SetAlignment(TextAlignment alignment) {
  if (alignment != settings_.alignment) settings_.alignment = alignment, Invalidate();
}
void TextGraphic::SetWrap(bool wrap) {
  if (wrap != settings_.wrap) settings_.wrap = wrap, Invalidate();
}
void TextGraphic::SetLineSpacing(float spacing) {
  if (spacing != settings_.lineSpacing) settings_.lineSpacing = spacing, Invalidate();
}
void TextGraphic::SetIconScale(float scale) {
  if (scale != settings_.iconScale) settings_.iconScale = scale, Invalidate();
}

// Picks the face at the size it has on screen: a font size of 24 at 1.5 pixels per unit gives 36.
// Sizes that round to less than one pixel use 1.
FontFace& TextGraphic::FaceFor(float pixelsPerUnit) const {
  int px = static_cast<int>(std::lround(settings_.fontSize * pixelsPerUnit));
  return Fonts::Face(settingsFont_, px < 1 ? 1 : px);
}

void TextGraphic::EnsureLayout(float pixelsPerUnit) {
  UiRect rect = rectTransform().Rect();
  FontFace& face = FaceFor(pixelsPerUnit);
  // Read before the layout and stored after it. Should the picture lookups change the serial on
  // the way, the next call sees a difference and lays out again.
  uint32_t sprites = UiSpriteSerial();
  // A single difference forces a new layout. The screen scale counts only through the rounded
  // pixel size, so a tiny zoom that selects the same face keeps the layout.
  if (laidVersion_ == version_ && laidSize_ == rect.Size() && laidPixels_ == face.PixelSize() &&
      laidFonts_ == Fonts::Generation() && laidSprites_ == sprites)
    return;
  RichTextContext ctx;
  MakeContext(ctx);
  ParseRichText(text_, ctx, parsed_);
  LayoutText(parsed_, face, settings_, rect, &IconAspect, layout_);
  // Kept parallel to layout_.items, so Populate can use one index for both. Characters, and icons
  // without a picture, keep an empty region.
  iconRegions_.resize(layout_.items.size());
  for (size_t i = 0; i < layout_.items.size(); ++i) {
    iconRegions_[i] = {};
    if (layout_.items[i].icon < 0) continue;
    UiSprite s;
    if (IconSheet::Picture(layout_.items[i].icon, s)) iconRegions_[i] = s.region;
  }
  laidVersion_ = version_;
  laidSize_ = rect.Size();
  laidPixels_ = face.PixelSize();
  laidFonts_ = Fonts::Generation();
  laidSprites_ = sprites;
  ++layoutCount_;
}

void TextGraphic::UpdateLayout(float pixelsPerUnit) { EnsureLayout(pixelsPerUnit); }

void TextGraphic::Populate(UiDrawContext& ctx) {
  EnsureLayout(ctx.pixelsPerUnit);
  Color base = DrawColor();
  // Tested after EnsureLayout, so the layout is current even for a text that is fully transparent.
  if (base.a <= 0 || layout_.items.empty()) return;
  FontFace& face = FaceFor(ctx.pixelsPerUnit);
  const Affine& m = ctx.localToScreen;
  for (size_t i = 0; i < layout_.items.size(); ++i) {
    const LaidItem& it = layout_.items[i];
    const UiRect& b = it.box;
    // Order is lower-left, upper-left, upper-right, lower-right; the colours below must follow the
    // same order. Transforming each corner on its own keeps rotation and skew.
    std::array<Vec2, 4> corners{m.Apply({b.x, b.y}), m.Apply({b.x, b.y + b.height}),
                                m.Apply({b.x + b.width, b.y + b.height}), m.Apply({b.x + b.width, b.y})};
    if (it.icon >= 0) {
      // Icons keep their own colours; the text's alpha fades them with it.
      Color c{1, 1, 1, base.a};
      AddUiQuad(ctx.list, iconRegions_[i], corners, {c, c, c, c});
      continue;
    }
    const TextStyle& st = parsed_.styles[it.style];
    // Colours multiply instead of replacing each other, so the white of an untagged style leaves
    // the base colour as it is.
    Color c = base * st.color;
    std::array<Color, 4> colors{c, c, c, c};
    if (st.gradient) {
      const ColorGradient& g = *st.gradient;
      // The gradient spans each character's own box, not the line or the whole text.
      colors = {c * g.bottomLeft, c * g.topLeft, c * g.topRight, c * g.bottomRight};
    }
    // The atlas is asked for the glyph at every draw, unlike the icon regions, which are kept with
    // the layout.
    AddUiQuad(ctx.list, GlyphAtlas::Region(face, it.ch), corners, colors);
  }
}

void TextGraphic::ReadFields(const Fields& f) {
  Graphic::ReadFields(f);
  // Each field starts from the present value and ends in its setter, so a field that is absent
  // changes nothing and does not invalidate the layout.
  std::string text = text_;
  f.Read("text", text);
  SetText(text);
  FontStyle style = settingsFont_;
  f.ReadEnum("font", style, {{"Regular", FontStyle::Regular}, {"Bold", FontStyle::Bold}});
  SetFontStyle(style);
  float size = settings_.fontSize;
  f.Read("fontSize", size);
  SetFontSize(size);
  TextAlignment a = settings_.alignment;
  f.ReadEnum("alignment", a,
             {{"UpperLeft", TextAlignment::UpperLeft},
              {"UpperCenter", TextAlignment::UpperCenter},
              {"UpperRight", TextAlignment::UpperRight},
              {"MiddleLeft", TextAlignment::MiddleLeft},
              {"MiddleCenter", TextAlignment::MiddleCenter},
              {"MiddleRight", TextAlignment::MiddleRight},
              {"LowerLeft", TextAlignment::LowerLeft},
              {"LowerCenter", TextAlignment::LowerCenter},
              {"LowerRight", TextAlignment::LowerRight}});
  SetAlignment(a);
  bool wrap = settings_.wrap;
  f.Read("wrap", wrap);
  SetWrap(wrap);
  float spacing = settings_.lineSpacing;
  f.Read("lineSpacing", spacing);
  SetLineSpacing(spacing);
}

// With richText off the parser never looks for tags, and the defaults of the other members leave
// out icons and gradients.
void Text::MakeContext(RichTextContext& ctx) const { ctx.richText = false; }

// The preset is kept by pointer and its gradient is read while drawing, so it must outlive its use
// here. Presets are compared by address, not by content.
void RichText::SetGradientPreset(const GradientPreset* preset) {
  if (preset != preset_) preset_ = preset, Invalidate();
}

// An empty name clears the preset and counts as success. An unknown name clears it as well but
// returns false, which ReadFields reports.
bool RichText::SetGradientPreset(std::string_view name) {
  const GradientPreset* p = name.empty() ? nullptr : GradientPresets::Find(name);
  SetGradientPreset(p);
  return p || name.empty();
}

void RichText::SetGlyphIcons(bool on) {
  if (on != glyphIcons_) glyphIcons_ = on, Invalidate();
}

// Everything here ends up in the cached layout, so a change to preset_ or glyphIcons_ has to go
// through a setter that invalidates it.
void RichText::MakeContext(RichTextContext& ctx) const {
  ctx.richText = true;
  ctx.iconCount = IconSheet::Count();
  ctx.findGradient = &FindPresetGradient;
  ctx.glyphIcon = glyphIcons_ ? &IconSheet::GlyphIcon : nullptr;
  ctx.baseGradient = preset_ ? &preset_->gradient : nullptr;
}

void RichText::ReadFields(const Fields& f) {
  TextGraphic::ReadFields(f);
  std::string gradient;
  f.Read("gradient", gradient);
  // An empty or absent field keeps the present preset, whereas calling the setter with an empty
  // name would clear it.
  if (!gradient.empty() && !SetGradientPreset(gradient))
    f.Fail("gradient", "no gradient preset '" + gradient + "'");
  bool glyphs = glyphIcons_;
  f.Read("glyphIcons", glyphs);
  SetGlyphIcons(glyphs);
  float scale = 1;
  // The local scale starts at 1 rather than at the present setting, so without this check an
  // absent field would reset the icon scale.
  if (f.Has("iconScale")) {
    f.Read("iconScale", scale);
    SetIconScale(scale);
  }
}

}  // namespace tw
