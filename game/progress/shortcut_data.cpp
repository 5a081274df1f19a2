// The shortcut catalogue: four entries by id.
#include "game/progress/shortcut_data.h"

namespace tidewell {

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
  auto it = shorts.find(id);
  return it == shorts.end() ? nullptr : it->second;
}

void ShortcutData::SetPrice(std::string_view id, std::int32_t price) {
  for (ShortcutInfo* info : {&verden2, &verden3, &verden4, &verden5})
    if (info->Id == id) info->price = price;
}

}  // namespace tidewell
