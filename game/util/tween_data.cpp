// Content reading of tween settings.
#include "game/util/tween_data.h"

#include <string>

#include "engine/content/fields.h"

namespace orvel::utility {

// Fills tween settings from content one member at a time, so values the caller has already set
// survive where content gives none; both ReadTweenData overloads take the same path for a float or
// a vector end value and leave the curve to ReadEase.
void ReadEase(const tw::Fields& fields, const char* key, tw::EaseType& out) {
  if (!fields.Has(key)) return;
  std::string name;
  fields.Read(key, name);
  // The curve name is read as text first because Parse turns it into the enum; the failure message
  // quotes that text.
  if (!tw::Ease::Parse(name, out)) fields.Fail(key, "unknown easing curve '" + name + "'");
}

void ReadTweenData(const tw::Fields& fields, const char* key, FloatTweenData& out) {
  tw::Fields f = fields.Object(key);
  f.Read("duration", out.duration);
  f.Read("endValue", out.endValue);
  ReadEase(f, "ease", out.ease);
}

void ReadTweenData(const tw::Fields& fields, const char* key, Vector3TweenData& out) {
  tw::Fields f = fields.Object(key);
  f.Read("duration", out.duration);
  f.Read("endValue", out.endValue);
  ReadEase(f, "ease", out.ease);
}

}  // namespace orvel::utility
