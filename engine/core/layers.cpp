// The layer name table.
#include "engine/core/layers.h"

#include <vector>

namespace tw {
namespace {
// Built on the first call, so it is ready even for callers that run during static initialisation.
// A name's position is its layer number.
std::vector<std::string>& Names() {
  static std::vector<std::string> names{"Default"};
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& names = Names();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // With 32 names stored, an unknown one gets 31 and is not added, so LayerToName(31) keeps giving
  // the 32nd name.
  if (names.size() >= 32) return 31;
  names.emplace_back(name);
  return static_cast<int>(names.size()) - 1;
}

std::string Layers::LayerToName(int layer) {
  auto& names = Names();
  return layer >= 0 && static_cast<size_t>(layer) < names.size() ? names[static_cast<size_t>(layer)]
                                                                 : std::string();
}

}  // namespace tw
