// Loading of the rich-text icon sheet.
#include "engine/ui/icon_sheet.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/content/fields.h"

namespace tw {
namespace {

struct Sheet {
  bool loaded = false;
  std::vector<IconSheet::Entry> entries;
  int listed = 0;
  std::vector<std::pair<char32_t, int>> glyphs;
};

Sheet& TheSheet() {
  static Sheet sheet;
  return sheet;
}

void Forget() { TheSheet() = Sheet{}; }

// The one code point of a UTF-8 string, or 0 when it holds more or less than one.
char32_t SingleCodePoint(const std::string& s) {
  if (s.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(s[0]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || s.size() != len) return 0;
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t i = 1; i < len; ++i) {
    unsigned char d = static_cast<unsigned char>(s[i]);
    if ((d >> 6) != 2) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  return cp;
}

// Builds the sheet aside so that a broken file leaves nothing half loaded (and fails again next time).
void Load() {
  static bool listening = false;
  if (!listening) {
    Content::AddCacheListener(&Forget);
    listening = true;
  }
  Sheet sheet;
  sheet.loaded = true;
  if (!Content::Exists(IconSheet::ResourcePath)) {
    TheSheet() = std::move(sheet);
    return;
  }
  const nlohmann::json& doc = Content::Json(IconSheet::ResourcePath);
  std::string file = Content::FileOf(IconSheet::ResourcePath);
  Fields root(&doc, file);
  std::vector<std::string> sprites;
  root.Read("sprites", sprites);
  for (std::string& s : sprites) sheet.entries.push_back({std::move(s)});
  sheet.listed = static_cast<int>(sheet.entries.size());
  Fields glyphs = root.Object("glyphs");
  for (const std::string& key : glyphs.Keys()) {
    char32_t cp = SingleCodePoint(key);
    if (cp == 0) glyphs.Fail(key, "a glyph picture is named by one character");
    std::string sprite;
    glyphs.Read(key, sprite);
    sheet.glyphs.push_back({cp, static_cast<int>(sheet.entries.size())});
    sheet.entries.push_back({std::move(sprite)});
  }
  TheSheet() = std::move(sheet);
}

Sheet& Loaded() {
  if (!TheSheet().loaded) Load();
  return TheSheet();
}

}  // namespace

int IconSheet::Count() { return Loaded().listed; }

int IconSheet::EntryCount() { return static_cast<int>(Loaded().entries.size()); }

const IconSheet::Entry* IconSheet::Get(int index) {
  Sheet& s = Loaded();
  return index >= 0 && index < static_cast<int>(s.entries.size()) ? &s.entries[static_cast<size_t>(index)] : nullptr;
}

int IconSheet::GlyphIcon(char32_t c) {
  for (const auto& [cp, index] : Loaded().glyphs)
    if (cp == c) return index;
  return -1;
}

}  // namespace tw
