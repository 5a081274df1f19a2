// Rich text markup parsing into characters and icons with their styles.
#include "engine/ui/rich_text_parser.h"

#include <array>

namespace tw {

// Turns marked-up UTF-8 into a flat list of items that refer to their styles by index.
// ParseRichText goes through the text once and offers what stands between '<' and '>' to ApplyTag,
// which adds an icon, or changes the style stack and picks the new current style, or refuses.
// After a refusal the '<' is decoded like any other character. DecodeUtf8 consumes at least one
// byte per call, so the loop ends on broken input too, but it reads that byte unchecked and needs
// i < s.size().
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  constexpr char32_t Bad = 0xFFFD;
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0) return Bad;
  char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < len; ++k) {
    // The byte that breaks a sequence is not consumed, so decoding resumes with it: E2 41 gives
    // U+FFFD and then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 2) return Bad;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  // Smallest code point that needs each length, indexed by length. C0 80 decodes to 0, which is
  // below 0x80 and therefore refused.
  static constexpr char32_t MinOf[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < MinOf[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Bad;  // overlong, surrogate
  return cp;
}

namespace {

enum class Open : uint8_t { Gradient, Color };

// The open tags, outermost first, both kinds on one stack. The storage is fixed, so nesting
// allocates nothing; at 16 open tags Push refuses the next one, which is then shown as text.
struct StyleStack {
  struct Entry {
    Open kind;
    Color color;
    const ColorGradient* gradient;
  };
  static constexpr int Depth = 16;
  std::array<Entry, Depth> entries{};
  int size = 0;

  // Replays the entries from the outermost inwards, so the last of each kind wins and the kinds do
  // not disturb each other: red, then a gradient, then blue gives blue with that gradient.
  TextStyle Current(const ColorGradient* base) const {
    TextStyle s{Color::White(), base};
    for (int i = 0; i < size; ++i) {
      if (entries[i].kind == Open::Color)
        s.color = entries[i].color;
      else
        s.gradient = entries[i].gradient;
    }
    return s;
  }
  bool Push(Entry e) {
    if (size == Depth) return false;
    entries[size++] = e;
    return true;
  }
  // Removes the innermost entry of `kind`; false when none is open.
  bool Pop(Open kind) {
    // Tags may close out of order. After a colour and then a gradient, "/color" takes the colour
    // from below and the gradient moves down and stays in force.
    for (int i = size - 1; i >= 0; --i)
      if (entries[i].kind == kind) {
        for (int k = i; k + 1 < size; ++k) entries[k] = entries[k + 1];
        --size;
        return true;
      }
    return false;
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(std::string_view s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float ch[4] = {1, 1, 1, 1};
  // Each pair of digits fills one channel: i = 1, 3, 5, 7 gives i / 2 = 0, 1, 2, 3. With only
  // three pairs alpha keeps its 1.
  for (size_t i = 1; i + 1 < s.size(); i += 2) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Equal styles share one index, so closing the only open colour leads back to index 0 instead of
// growing the list.
uint16_t StyleIndex(ParsedText& out, const TextStyle& style) {
  for (size_t i = 0; i < out.styles.size(); ++i)
    if (out.styles[i] == style) return static_cast<uint16_t>(i);
  out.styles.push_back(style);
  return static_cast<uint16_t>(out.styles.size() - 1);
}

// Applies the tag `body` (between '<' and '>'); false when it is not a tag this text understands.
bool ApplyTag(std::string_view body, const RichTextContext& ctx, StyleStack& stack, ParsedText& out,
              uint16_t& style) {
  if (StartsWith(body, "sprite=")) {
    std::string_view digits = body.substr(7);
    // Six digits keep n below a million, so the sum cannot overflow before it is compared with
    // iconCount.
    if (digits.empty() || digits.size() > 6) return false;
    int n = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    if (n >= ctx.iconCount) return false;
    out.items.push_back({0, n, style});
    return true;
  }
  if (StartsWith(body, "gradient=")) {
    std::string_view name = body.substr(9);
    // Quotes are optional. The length test keeps a lone quote from counting as a pair; the search
    // for a remaining quote then refuses it.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (name.empty() || name.find('"') != std::string_view::npos || !ctx.findGradient) return false;
    const ColorGradient* g = ctx.findGradient(name);
    // Push comes last in the condition, so a refused tag leaves the stack as it was.
    if (!g || !stack.Push({Open::Gradient, Color::White(), g})) return false;
  } else if (StartsWith(body, "color=")) {
    Color c;
    if (!ParseHexColor(body.substr(6), c) || !stack.Push({Open::Color, c, nullptr})) return false;
  } else if (body == "/gradient") {
    if (!stack.Pop(Open::Gradient)) return false;
  } else if (body == "/color") {
    if (!stack.Pop(Open::Color)) return false;
  } else {
    return false;
  }
  style = StyleIndex(out, stack.Current(ctx.baseGradient));
  return true;
}

}  // namespace

void ParseRichText(std::string_view text, const RichTextContext& ctx, ParsedText& out) {
  out.Clear();
  StyleStack stack;
  // Style 0 exists before the first item, so text without tags has a valid index.
  out.styles.push_back(stack.Current(ctx.baseGradient));
  uint16_t style = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (ctx.richText && text[i] == '<') {
      size_t close = text.find('>', i + 1);
      size_t nextOpen = text.find('<', i + 1);
      // A '<' that meets another '<' before any '>' is plain text, so in "1 < 2 <color=#FF0000>"
      // the second one still starts a tag. With no further '<', nextOpen is npos, which is greater
      // than any found position.
      if (close != std::string_view::npos && close < nextOpen &&
          ApplyTag(text.substr(i + 1, close - i - 1), ctx, stack, out, style)) {
        i = close + 1;
        continue;
      }
    }
    char32_t c = DecodeUtf8(text, i);
    // Dropping the carriage return makes CR LF a single line break.
    if (c == '\r') continue;
    int icon = ctx.glyphIcon ? ctx.glyphIcon(c) : -1;
    out.items.push_back(icon >= 0 ? TextItem{0, icon, style} : TextItem{c, -1, style});
  }
}

}  // namespace tw
