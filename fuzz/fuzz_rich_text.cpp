// Fuzz target: rich-text markup, parsed twice into the same storage (as a changing text is),
// with the parse's promises checked: styles and icons always in range.
#include <cstdlib>
#include <string_view>

#include "engine/ui/rich_text_parser.h"
#include "fuzz/fuzz_target.h"

namespace {
const tw::ColorGradient* FindGradient(std::string_view name) {
  static const tw::ColorGradient gold{};
  return name == "Gold" ? &gold : nullptr;
}
int GlyphIcon(char32_t c) { return c == U'\u2605' ? 1 : -1; }

void Check(const tw::ParsedText& parsed, int iconCount) {
  if (parsed.styles.empty() && !parsed.items.empty()) std::abort();
  for (const tw::TextItem& item : parsed.items) {
    if (item.style >= parsed.styles.size()) std::abort();
    if (item.icon >= iconCount || item.icon < -1) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static tw::ParsedText parsed;
  tw::RichTextContext context;
  context.iconCount = 3;
  context.findGradient = &FindGradient;
  context.glyphIcon = &GlyphIcon;
  tw::ParseRichText(text, context, parsed);
  Check(parsed, context.iconCount);
  context.richText = false;
  tw::ParseRichText(text.substr(0, text.size() / 2), context, parsed);
  Check(parsed, context.iconCount);
  size_t i = 0;
  while (i < text.size()) (void)tw::DecodeUtf8(text, i);
  return 0;
}
