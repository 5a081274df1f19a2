// The name-to-factory table behind templates.
#include "engine/content/component_registry.h"

#include <map>

namespace tw {
namespace {
// Factories sit in a map that is built on first use, so a type can be registered at any point
// during startup. Registering a name again replaces its factory. The transparent std::less<> lets
// Create() and Has() look up a string_view without building a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
  return table;
}
}  // namespace

void ComponentRegistry::Register(std::string name, Factory factory) { Table()[std::move(name)] = factory; }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [n, f] : Table()) out.push_back(n);
  return out;
}

}  // namespace tw
