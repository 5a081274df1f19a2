// Text form and content reading of MinMax.
#include "game/util/min_max.h"

#include <cstdio>

#include "engine/content/fields.h"

namespace tidewell {

namespace {
// Formats a range as text and reads one from content, given either as a list or as a record.
std::string Number(float v) {
  char buf[32];
  // %g drops trailing zeros, so the range 1 to 2.5 prints as "1 - 2.5".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

std::string MinMax::ToString() const { return Number(min) + " - " + Number(max); }

void MinMax::Read(const tw::Fields& fields, const char* key, MinMax& out) {
  if (!fields.Has(key)) return;
  if (!fields.IsRecord(key)) {
    std::vector<float> pair;
    fields.Read(key, pair);
    // The list form takes exactly two numbers, min first: [1, 2.5] gives min 1 and max 2.5.
    if (pair.size() != 2) fields.Fail(key, "expected [min, max]");
    out = {pair[0], pair[1]};
    return;
  }
  tw::Fields f = fields.Object(key);
  f.Read("min", out.min);
  f.Read("max", out.max);
}

}  // namespace tidewell
