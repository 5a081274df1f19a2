// The error of a missing required part.
#include "engine/content/require_child.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/prefab.h"

namespace tw {

namespace {
std::string ObjectPath(const GameObject& obj) {
  std::string path = obj.Name();
  for (const GameObject* p = obj.Parent(); p; p = p->Parent()) path.insert(0, p->Name() + '/');
  return path;
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}
}  // namespace

namespace detail {
void FailMissingPart(const GameObject& self, std::string_view path, const std::type_info* component) {
  std::string file = Prefab::FileOfOrigin(self.Origin());
  if (file.empty()) file = "(object made in code)";
  std::string where = path.empty() || path == "." ? "the object itself" : "'" + std::string(path) + "'";
  std::string what = component ? "a " + TypeName(*component) + " on " + where : "a child " + where;
  throw ContentError(file, ObjectPath(self), "needs " + what + ", which the template lacks");
}
}  // namespace detail

}  // namespace tw
