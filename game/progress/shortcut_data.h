// The shortcut catalogue: the four shortcuts by id with their prices.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tidewell {

/// One shortcut of the catalogue. The egg and warp-egg pictures come with the collection screens.
struct ShortcutInfo {
  std::string Id;
  std::int32_t price = 0;  ///< essence needed to open
  std::int32_t Price() const { return price; }
};

/// The catalogue of the four shortcuts "world2" to "world5".
class ShortcutData {
 public:
  static constexpr std::string_view world2Id = "world2";
  static constexpr std::string_view world3Id = "world3";
  static constexpr std::string_view world4Id = "world4";
  static constexpr std::string_view world5Id = "world5";

  ShortcutData();

  /// The entry for `id`; nullptr for an id that is not a shortcut.
  const ShortcutInfo* GetInfo(std::string_view id) const;
  bool IsShortcut(std::string_view id) const { return GetInfo(id) != nullptr; }
  /// Sets a price (the catalogue's content); unknown ids are ignored.
  void SetPrice(std::string_view id, std::int32_t price);

 private:
  void Rebuild();

  ShortcutInfo verden2, verden3, verden4, verden5;
  std::map<std::string, const ShortcutInfo*, std::less<>> shorts;
};

}  // namespace tidewell
