// The shortcut catalogue: four entries by id.
#include "game/progress/shortcut_data.h"

#include "engine/content/fields.h"
#include "engine/render/sprite.h"

namespace tidewell {

// Keeps the four shortcut records as members and finds them by id through a map of pointers. The
// constructor gives each record its id and builds the map; ReadFields later fills in prices and
// sprite names and builds it again. The map owns nothing: a pointer from GetInfo refers to a
// member and lasts no longer than the catalogue.
ShortcutData::ShortcutData()
    : verden2{std::string(world2Id)},
      verden3{std::string(world3Id)},
      verden4{std::string(world4Id)},
      verden5{std::string(world5Id)} {
  Rebuild();
}

void ShortcutData::Rebuild() {
  shorts.clear();
  for (const ShortcutInfo* info : {&verden2, &verden3, &verden4, &verden5}) shorts[info->Id] = info;
}

const ShortcutInfo* ShortcutData::GetInfo(std::string_view id) const {
  // The map's transparent comparison lets a string_view be looked up without making a string.
  auto it = shorts.find(id);
  return it == shorts.end() ? nullptr : it->second;
}

void ShortcutData::SetPrice(std::string_view id, std::int32_t price) {
  // Goes through the members because the map holds pointers to const. The price is not checked
  // here, unlike in ReadFields.
  for (ShortcutInfo* info : {&verden2, &verden3, &verden4, &verden5})
    if (info->Id == id) info->price = price;
}

void ShortcutData::ReadFields(const tw::Fields& fields) {
  const std::pair<const char*, ShortcutInfo*> records[] = {
      {"verden2", &verden2}, {"verden3", &verden3}, {"verden4", &verden4}, {"verden5", &verden5}};
  for (const auto& [key, info] : records) {
    if (!fields.Has(key)) fields.Fail(key, "the catalogue needs a record for every shortcut");
    const tw::Fields record = fields.Object(key);
    record.Read("price", info->price);
    // A price of 0 would count every portal as open before its egg was ever found.
    if (info->price <= 0) record.Fail("price", "expected a price above 0");
    // Pairs each field name with the address of its string, so the loop below writes straight into
    // the record.
    const std::pair<const char*, std::string*> sprites[] = {{"ingameCore", &info->ingameCore},
                                                            {"ingameShell", &info->ingameShell},
                                                            {"warpCore", &info->warpCore},
                                                            {"warpComplete", &info->warpComplete},
                                                            {"warpNumber", &info->warpNumber}};
    for (const auto& [name, value] : sprites) {
      record.Read(name, *value);
      if (value->empty() || !tw::Sprite::Find(*value)) record.Fail(name, "expected the name of a sprite");
    }
  }
  Rebuild();
}

}  // namespace tidewell
