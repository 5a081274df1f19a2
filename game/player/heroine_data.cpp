// Reading a heroine's catalogue record from its content file.
#include "game/player/heroine_data.h"

#include "engine/content/fields.h"

namespace tidewell {

// Fills the record field by field, reporting an empty id or a negative price through Fail; the
// template and sprite names go unchecked, so users of IngameTemplate must handle null.
void HeroineData::ReadFields(const tw::Fields& fields) {
  fields.Read("id", id);
  if (id.empty()) fields.Fail("id", "a heroine needs an id");
  fields.Read("price", price);
  if (price < 0) fields.Fail("price", "a price cannot be negative");
  fields.Read("shopOrder", shopOrder);
  fields.Read("ingameTemplate", ingameTemplate);
  fields.Read("eggCore", eggCore);
  fields.Read("eggShell", eggShell);
  fields.Read("eggQuestionMark", eggQuestionMark);
}

}  // namespace tidewell
