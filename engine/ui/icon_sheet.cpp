// Loading of the rich-text icon sheet.
#include "engine/ui/icon_sheet.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/content/content.h"
#include "engine/content/fields.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_recipe.h"

namespace tw {
namespace {

// Turns the icon file into one list of entries, listed sprites first and glyph pictures after
// them, plus a table from character to entry index. Every public lookup goes through Loaded, which
// runs Load on first use and again after the content cache was cleared. Picture resolves an entry
// to a texture region and size, either from its own painted sprite or from the sprite library.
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

// Replacing the sheet destroys its entries, so a pointer from Get must not be kept across a cache
// clear.
void Forget() { TheSheet() = Sheet{}; }

// The one code point of a UTF-8 string, or 0 when it holds more or less than one.
char32_t SingleCodePoint(const std::string& s) {
  if (s.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(s[0]);
  // The lead byte gives the length: 0x24 means 1 and 0xE2 means 3, while a continuation byte such
  // as 0x82 gives 0 and is refused.
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || s.size() != len) return 0;
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t i = 1; i < len; ++i) {
    unsigned char d = static_cast<unsigned char>(s[i]);
    if ((d >> 6) != 2) return 0;
    // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
    cp = (cp << 6) | (d & 0x3F);
  }
  return cp;
}

// Builds the sheet aside so that a broken file leaves nothing half loaded (and fails again next time).
// An icon given as a sprite name or as a recipe of its own.
IconSheet::Entry ReadIcon(const Fields& parent, std::string_view key, const nlohmann::json& node,
                          const std::string& file, const std::string& field) {
  // Only the name is stored; Picture looks it up in the library at each call, so an unknown name
  // does not fail here.
  if (node.is_string()) return {node.get<std::string>(), nullptr};
  if (!node.is_object()) parent.Fail(key, "expected a sprite name or a recipe");
  Fields f(&node, file);
  // The fallback name, such as icon3, stands when the recipe gives none.
  std::string name = field;
  f.Read("name", name);
  SpriteRecipe recipe = SpriteRecipe::Read(f);
  auto texture = std::make_shared<SpriteTexture>(recipe.Rasterize(), recipe.filter);
  return {name, std::make_shared<const Sprite>(name, texture, recipe.pixelsPerUnit, recipe.pivot)};
}

void Load() {
  static bool listening = false;
  if (!listening) {
    Content::AddCacheListener(&Forget);
    listening = true;
  }
  Sheet sheet;
  // Set on the local sheet, so it takes effect only once the sheet is moved into place.
  sheet.loaded = true;
  if (!Content::Exists(IconSheet::ResourcePath)) {
    TheSheet() = std::move(sheet);
    return;
  }
  const nlohmann::json& doc = Content::Json(IconSheet::ResourcePath);
  std::string file = Content::FileOf(IconSheet::ResourcePath);
  Fields root(&doc, file);
  if (root.Has("sprites") && !root.IsList("sprites")) root.Fail("sprites", "expected a list of icons");
  if (const nlohmann::json* list = doc.contains("sprites") ? &doc["sprites"] : nullptr) {
    for (size_t i = 0; i < list->size(); ++i)
      sheet.entries.push_back(ReadIcon(root, "sprites", (*list)[i], file, "icon" + std::to_string(i)));
  }
  // Counted before the glyph pictures are added: with 3 sprites and 2 glyphs, Count is 3,
  // EntryCount is 5 and the glyphs sit at 3 and 4.
  sheet.listed = static_cast<int>(sheet.entries.size());
  if (root.Has("glyphs") && !root.IsRecord("glyphs")) root.Fail("glyphs", "expected a record of characters");
  Fields glyphs = root.Object("glyphs");
  for (const std::string& key : glyphs.Keys()) {
    char32_t cp = SingleCodePoint(key);
    if (cp == 0) glyphs.Fail(key, "a glyph picture is named by one character");
    // The size before the push is the index the new entry will get, so these two lines must keep
    // their order.
    sheet.glyphs.push_back({cp, static_cast<int>(sheet.entries.size())});
    sheet.entries.push_back(ReadIcon(glyphs, key, doc["glyphs"][key], file, "glyph" + key));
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
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  return index >= 0 && index < static_cast<int>(s.entries.size()) ? &s.entries[static_cast<size_t>(index)]
                                                                  : nullptr;
}

bool IconSheet::Picture(int index, UiSprite& out) {
  const Entry* e = Get(index);
  if (!e) return false;
  if (!e->own) return FindUiSprite(e->sprite, out);
  const Sprite& s = *e->own;
  out.region = {s.Texture().Texture(), s.U0(), s.V0(), s.U1(), s.V1()};
  out.size = {static_cast<float>(s.Rect().w), static_cast<float>(s.Rect().h)};
  return true;
}

int IconSheet::GlyphIcon(char32_t c) {
  for (const auto& [cp, index] : Loaded().glyphs)
    if (cp == c) return index;
  return -1;
}

}  // namespace tw
