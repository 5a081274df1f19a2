// One heroine of the catalogue: price, shop place, egg pictures and the figure worn in runs.
#pragma once

#include <cstdint>
#include <string>

namespace tw {
class Fields;
class Prefab;
}  // namespace tw

namespace tidewell {

/// A catalogue record (content file under "Heroines/"), read through properties named after the
/// fields.
class HeroineData {
 public:
  const std::string& Id() const { return id; }
  std::int32_t Price() const { return price; }
  float ShopOrder() const { return shopOrder; }
  /// The figure template (a `Heroine` at its root); nullptr when the record names none.
  const tw::Prefab* IngameTemplate() const { return ingameTemplate; }
  const std::string& EggCore() const { return eggCore; }
  const std::string& EggShell() const { return eggShell; }
  const std::string& EggQuestionMark() const { return eggQuestionMark; }

  /// Fields: "id", "price", "shopOrder", "ingameTemplate" (template path), "eggCore", "eggShell",
  /// "eggQuestionMark" (sprite names). Throws the content error of a malformed record.
  void ReadFields(const tw::Fields& fields);

  void SetId(std::string value) { id = std::move(value); }
  void SetIngameTemplate(const tw::Prefab* prefab) { ingameTemplate = prefab; }

 private:
  std::string id;
  std::int32_t price = 0;
  float shopOrder = 0;
  const tw::Prefab* ingameTemplate = nullptr;
  std::string eggCore;
  std::string eggShell;
  std::string eggQuestionMark;
};

}  // namespace tidewell
