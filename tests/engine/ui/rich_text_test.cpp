// Rich text: icon and gradient tags, malformed tags shown as text, the preset files, and layout.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content_error.h"
#include "engine/render/sprite.h"
#include "engine/ui/color_gradient.h"
#include "engine/ui/font.h"
#include "engine/ui/icon_sheet.h"
#include "engine/ui/rich_text_parser.h"
#include "engine/ui/text_layout.h"
#include "ui_content_fixture.h"

namespace {

using tw::ParsedText;
using tw::RichTextContext;

const tw::ColorGradient kGold{{1, 1, 0}, {1, 1, 0}, {1, 0.5f, 0}, {1, 0.5f, 0}};
const tw::ColorGradient* FindGold(std::string_view name) { return name == "Gold" ? &kGold : nullptr; }
int DollarIcon(char32_t c) { return c == '$' ? 9 : -1; }

RichTextContext Context() {
  RichTextContext ctx;
  ctx.iconCount = 8;
  ctx.findGradient = &FindGold;
  return ctx;
}

// The parse as a string: characters as they are, icons as [N], styles with a gradient as {...}.
std::string Show(const ParsedText& p) {
  std::string out;
  bool inGradient = false;
  for (const tw::TextItem& it : p.items) {
    bool g = p.styles[it.style].gradient != nullptr;
    if (g != inGradient) out += g ? "{" : "}";
    inGradient = g;
    if (it.icon >= 0)
      out += "[" + std::to_string(it.icon) + "]";
    else if (it.ch < 0x80)
      out += static_cast<char>(it.ch);
    else
      out += "?";
  }
  if (inGradient) out += "}";
  return out;
}

std::string Parse(std::string_view text, const RichTextContext& ctx = Context()) {
  ParsedText p;
  tw::ParseRichText(text, ctx, p);
  return Show(p);
}

TEST(RichTextParser, IconAndGradientTags) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Collect 10<sprite=0>", "Collect 10[0]"},
      {"<sprite=7>-20", "[7]-20"},
      {"Complete <sprite=2> with 0<sprite=0> collected", "Complete [2] with 0[0] collected"},
      {"<gradient=\"Gold\">12</gradient>3", "{12}3"},
      {"<gradient=Gold>1<sprite=1>2</gradient>", "{1[1]2}"},
      {"<gradient=\"Gold\">open to the end", "{open to the end}"},
      {"<color=#FF0000>red</color>", "red"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.shown) << c.text;
}

TEST(RichTextParser, MalformedTagsAreShownAsText) {
  const char* cases[] = {
      "<sprite=>",             // no number
      "<sprite=x>",            // not a number
      "<sprite=-1>",           // not a number either
      "<sprite=8>",            // past the icon sheet
      "<sprite=1",             // never closed
      "<gradient=\"Nope\">a",  // no such preset
      "<gradient=>a",          // no name
      "</gradient>",           // nothing open
      "</color>",
      "<color=#12345>a",  // five digits
      "<b>bold</b>",      // a tag this text does not know
      "<sprite = 1>",     // blanks are not part of the tag
  };
  for (const char* text : cases) EXPECT_EQ(Parse(text), text) << text;
  // A broken tag does not swallow a good one after it.
  EXPECT_EQ(Parse("a<b<sprite=1>"), "a<b[1]");
  EXPECT_EQ(Parse("<sprite=1<sprite=2>"), "<sprite=1[2]");
}

TEST(RichTextParser, StylesColoursAndNesting) {
  ParsedText p;
  RichTextContext ctx = Context();
  tw::ParseRichText("a<color=#00FF0080>b<gradient=Gold>c</color>d</gradient>e", ctx, p);
  ASSERT_EQ(p.items.size(), 5u);
  auto style = [&](size_t i) { return p.styles[p.items[i].style]; };
  EXPECT_EQ(style(0).color, tw::Color::White());
  EXPECT_EQ(style(1).color, (tw::Color{0, 1, 0, 128 / 255.0f}));
  EXPECT_EQ(style(2).gradient, &kGold);
  EXPECT_EQ(style(2).color, style(1).color);
  EXPECT_EQ(style(3).color, tw::Color::White());  // the colour closed inside the gradient
  EXPECT_EQ(style(3).gradient, &kGold);
  EXPECT_EQ(style(4), style(0));
  EXPECT_EQ(p.items[4].style, p.items[0].style);  // equal styles are stored once
}

TEST(RichTextParser, PlainTextGlyphPicturesAndBrokenUtf8) {
  RichTextContext plain = Context();
  plain.richText = false;
  EXPECT_EQ(Parse("<sprite=1>", plain), "<sprite=1>");
  RichTextContext glyphs = Context();
  glyphs.glyphIcon = &DollarIcon;
  EXPECT_EQ(Parse("$1-5", glyphs), "[9]1-5");
  // A stray continuation byte and a cut-off sequence each become one replacement character.
  ParsedText p;
  tw::ParseRichText(
      "a\x80"
      "b\xE2\x82",
      Context(), p);
  ASSERT_EQ(p.items.size(), 4u);
  EXPECT_EQ(p.items[1].ch, 0xFFFDu);
  EXPECT_EQ(p.items[3].ch, 0xFFFDu);
  tw::ParseRichText("\xC3\xA9", Context(), p);  // é
  ASSERT_EQ(p.items.size(), 1u);
  EXPECT_EQ(p.items[0].ch, 0xE9u);
}

TEST(RichTextParser, ComponentPresetUnderlaysTheText) {
  RichTextContext ctx = Context();
  const tw::ColorGradient base{};
  ctx.baseGradient = &base;
  ParsedText p;
  tw::ParseRichText("a<gradient=Gold>b</gradient>c", ctx, p);
  EXPECT_EQ(p.styles[p.items[0].style].gradient, &base);
  EXPECT_EQ(p.styles[p.items[1].style].gradient, &kGold);
  EXPECT_EQ(p.styles[p.items[2].style].gradient, &base);
}

TEST(RichTextContentFiles, IconSheetAndPresetsLoad) {
  ui_test::UiContent content;
  EXPECT_EQ(tw::IconSheet::Count(), 3);
  EXPECT_EQ(tw::IconSheet::Get(1)->sprite, "wide");
  int dollar = tw::IconSheet::GlyphIcon('$');
  EXPECT_EQ(dollar, 3);  // glyph pictures follow the listed icons
  tw::UiSprite s;
  EXPECT_TRUE(tw::IconSheet::Picture(dollar, s));
  EXPECT_FALSE(tw::IconSheet::Picture(2, s));  // listed, but the library has no such sprite
  EXPECT_EQ(tw::IconSheet::GlyphIcon('='), -1);

  const tw::GradientPreset* sun = tw::GradientPresets::Find("Sun");
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->gradient.topRight, (tw::Color{1, 1, 0}));
  EXPECT_EQ(sun->gradient.bottomLeft, (tw::Color{1, 0, 0}));
  const tw::GradientPreset* sea = tw::GradientPresets::Find("Sea");
  ASSERT_NE(sea, nullptr);
  EXPECT_EQ(sea->gradient.bottomRight, (tw::Color{0, 1, 1}));
  EXPECT_EQ(tw::GradientPresets::Find("Four")->gradient.bottomLeft, (tw::Color{0, 0, 1}));
  EXPECT_EQ(tw::GradientPresets::Find("Moon"), nullptr);
}

TEST(RichTextContentFiles, BrokenFilesFailNamingFileAndField) {
  ui_test::UiContent content;
  struct Case {
    const char* file;
    const char* text;
    const char* field;
  } cases[] = {
      {"UI/gradients.json", R"({ "gradients": { "Sun": { "top": "#GG0000" } } })", "gradients.Sun.top"},
      {"UI/gradients.json", R"({ "gradients": { "Sun": 3 } })", "gradients.Sun"},
      {"UI/gradients.json", R"({ "gradients": [] })", "gradients"},
      {"UI/icons.json", R"({ "sprites": [1] })", "sprites"},
      {"UI/icons.json", R"({ "sprites": ["a"], "glyphs": { "ab": "b" } })", "glyphs.ab"},
  };
  for (const Case& c : cases) {
    content.Write(c.file, c.text);
    try {
      if (std::string(c.file) == "UI/icons.json")
        tw::IconSheet::Count();
      else
        tw::GradientPresets::Find("Sun");
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const tw::ContentError& e) {
      EXPECT_NE(e.File().find(c.file), std::string::npos) << e.what();
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
    // Nothing half-loaded stays behind: the next look-up fails again.
    EXPECT_THROW(std::string(c.file) == "UI/icons.json" ? (void)tw::IconSheet::Count()
                                                        : (void)tw::GradientPresets::Find("Sun"),
                 tw::ContentError);
  }
}

// Layout with the fixed-metric font: every character 0.5 em, a box from 0.05 to 0.45 em.
struct LayoutCase {
  tw::ParsedText text;
  tw::TextLayoutResult out;
  tw::TextLayoutSettings settings;
  void Run(std::string_view s, const tw::UiRect& rect, tw::IconAspectFn aspect = nullptr) {
    tw::ParseRichText(s, Context(), text);
    tw::LayoutText(text, tw::Fonts::Face(tw::FontStyle::Regular, 20), settings, rect, aspect, out);
  }
};

float WideIcons(int icon) { return icon == 1 ? 2.0f : 1.0f; }

TEST(TextLayout, AlignsLinesInTheRectangle) {
  LayoutCase c;
  c.settings.fontSize = 40;  // 20 units a character
  tw::UiRect rect{-100, -50, 200, 100};
  struct Align {
    tw::TextAlignment a;
    float firstX;  // left of the first box
    float topY;    // top of the first box
  } cases[] = {
      {tw::TextAlignment::UpperLeft, -98, 50 - 32 + 28},
      {tw::TextAlignment::MiddleCenter, -18, 20 - 32 + 28},
      {tw::TextAlignment::LowerRight, 100 - 40 + 2, -50 + 8 + 28},
  };
  for (const Align& a : cases) {
    c.settings.alignment = a.a;
    c.Run("AB", rect);
    ASSERT_EQ(c.out.items.size(), 2u);
    EXPECT_NEAR(c.out.items[0].box.x, a.firstX, 1e-3f) << static_cast<int>(a.a);
    EXPECT_NEAR(c.out.items[0].box.Max().y, a.topY, 1e-3f) << static_cast<int>(a.a);
    EXPECT_NEAR(c.out.items[1].box.x - c.out.items[0].box.x, 20, 1e-3f);
  }
  EXPECT_NEAR(c.out.preferredSize.x, 40, 1e-3f);
  EXPECT_NEAR(c.out.preferredSize.y, 40, 1e-3f);  // ascent to descent of one line
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLines) {
  LayoutCase c;
  c.settings.fontSize = 40;
  c.settings.alignment = tw::TextAlignment::UpperLeft;
  c.settings.wrap = true;
  tw::UiRect rect{0, -200, 100, 200};
  c.Run("aa bb cc", rect);  // "aa bb" is exactly 100 wide; "cc" goes below
  ASSERT_EQ(c.out.lineCount, 2);
  EXPECT_EQ(c.out.lines[0].end - c.out.lines[0].begin, 4);
  EXPECT_NEAR(c.out.lines[0].width, 100, 1e-3f);
  EXPECT_NEAR(c.out.items[4].box.x, 2, 1e-3f);
  EXPECT_NEAR(c.out.items[0].box.y - c.out.items[4].box.y, 48, 1e-3f);  // one line skip (1.2 em)

  c.Run("abcdefgh", rect);  // one word wider than the rectangle: broken where it overflows
  EXPECT_EQ(c.out.lineCount, 2);
  c.settings.wrap = false;
  c.Run("ab\ncd\n\nef", rect);
  EXPECT_EQ(c.out.lineCount, 4);
  EXPECT_EQ(c.out.items.size(), 6u);
}

TEST(TextLayout, IconsTakeTheirAspectAndLineHeight) {
  LayoutCase c;
  c.settings.fontSize = 40;
  c.settings.alignment = tw::TextAlignment::MiddleLeft;
  c.Run("1<sprite=1>2", {0, -50, 400, 100}, &WideIcons);
  ASSERT_EQ(c.out.items.size(), 3u);
  const tw::UiRect& icon = c.out.items[1].box;
  EXPECT_NEAR(icon.height, 40, 1e-3f);  // ascent to descent
  EXPECT_NEAR(icon.width, 80, 1e-3f);   // twice as wide as tall
  EXPECT_NEAR(icon.x, 20, 1e-3f);
  EXPECT_NEAR(c.out.items[2].box.x, 20 + 80 + 2 + 2, 1e-3f);  // after the icon and its gap
}

}  // namespace

namespace {

TEST(RichTextContentFiles, ShippedIconSheetAndPresets) {
  tw::Content::ClearCache();
  // The mission texts and counters name icons 0 to 7; level texts draw "$" and "=" as pictures.
  ASSERT_EQ(tw::IconSheet::Count(), 8);
  for (int i = 0; i < tw::IconSheet::EntryCount(); ++i) {
    tw::UiSprite s;
    EXPECT_TRUE(tw::IconSheet::Picture(i, s)) << tw::IconSheet::Get(i)->sprite;
    EXPECT_GT(s.size.x, 0) << i;
    if (const auto& own = tw::IconSheet::Get(i)->own) {
      const tw::Image& pic = own->Texture().Picture();
      EXPECT_GT(pic.At(pic.Width() / 2, pic.Height() / 2).a, 128) << own->Name() << " is empty in the middle";
    }
  }
  EXPECT_GE(tw::IconSheet::GlyphIcon('$'), 8);
  EXPECT_GE(tw::IconSheet::GlyphIcon('='), 8);
  for (const char* name : {"World1", "World2", "World3", "World4", "World5", "Gold"})
    EXPECT_NE(tw::GradientPresets::Find(name), nullptr) << name;
}

}  // namespace
