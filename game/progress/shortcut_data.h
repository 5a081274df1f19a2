// The shortcut catalogue: the four shortcuts by id with their prices.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tw {
class Fields;
}

namespace tidewell {

/// One shortcut of the catalogue: its price and the sprite names of its eggs.
struct ShortcutInfo {
  std::string Id;
  std::int32_t price = 0;                          ///< essence needed to open; above 0 once loaded
  std::string ingameCore, ingameShell;             ///< the egg lying in a level
  std::string warpCore, warpComplete, warpNumber;  ///< the pay-in egg; the world number on its core
  std::int32_t Price() const { return price; }
  const std::string& IngameCore() const { return ingameCore; }
  const std::string& IngameShell() const { return ingameShell; }
  const std::string& WarpCore() const { return warpCore; }
  const std::string& WarpComplete() const { return warpComplete; }
  const std::string& WarpNumber() const { return warpNumber; }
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
  /// Reads the records "verden2" to "verden5" ("price", "ingameCore", "ingameShell", "warpCore",
  /// "warpComplete", "warpNumber"; sprite names). A price of 0 or less, or a sprite that does not
  /// exist, fails with the content error naming the file and the field.
  void ReadFields(const tw::Fields& fields);
  /// The catalogue's resource path.
  static constexpr std::string_view ContentPath = "Shortcuts/ShortcutData";

 private:
  void Rebuild();

  ShortcutInfo verden2, verden3, verden4, verden5;
  std::map<std::string, const ShortcutInfo*, std::less<>> shorts;
};

}  // namespace tidewell
