// Building object trees from template nodes: objects first, then links, then OnCreate.
#include "engine/content/prefab.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/content/link_queue.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace tw {

using nlohmann::json;

namespace {

std::map<std::string, std::unique_ptr<Prefab>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> cache;
  return cache;
}

int g_nextPrefabId = 1;

// Reads the placement and flags a node gives; absent keys keep what the object has.
void ApplyObjectFields(const Fields& f, GameObject* obj) {
  std::string s;
  if (f.Has("name")) {
    f.Read("name", s);
    obj->SetName(s);
  }
  if (f.Has("tag")) {
    f.Read("tag", s);
    obj->SetTag(s);
  }
  int layer = obj->Layer();
  f.Read("layer", layer);
  obj->SetLayer(layer);
  Transform& t = obj->transform();
  f.Read("position", t.localPosition);
  f.Read("angle", t.localAngle);
  if (f.Has("scale")) {
    const json* v = f.Node() ? &(*f.Node())["scale"] : nullptr;
    if (v && v->is_number()) {
      float u = v->get<float>();
      t.localScale = {u, u, u};
    } else {
      Vec3 sc{1, 1, 1};
      f.Read("scale", sc);
      if (v && v->is_array() && v->size() == 2) sc.z = 1;
      t.localScale = sc;
    }
  }
}

void AddComponents(const Fields& node, GameObject* obj) {
  size_t n = node.Count("components");
  for (size_t i = 0; i < n; ++i) {
    Fields cf = node.At("components", i);
    std::string type;
    cf.Read("type", type);
    if (type.empty()) cf.Fail("type", "missing component type");
    std::unique_ptr<Component> c = ComponentRegistry::Create(type);
    if (!c) cf.Fail("type", "unknown component type '" + type + "'");
    bool enabled = true;
    cf.Read("enabled", enabled);
    c->ReadFields(cf);
    Component* raw = obj->AddComponent(std::move(c));
    if (!enabled) raw->SetEnabled(false);
  }
}

// Applies "set": { "Type": { fields } } overrides onto a copied template's root components.
void ApplyOverrides(const Fields& node, GameObject* obj) {
  Fields set = node.Object("set");
  if (set.Empty()) return;
  for (const std::string& type : set.Keys()) {
    Fields cf = set.Object(type);
    Component* target = nullptr;
    for (const auto& c : obj->Components()) {
      std::unique_ptr<Component> probe = ComponentRegistry::Create(type);
      const Component* existing = c.get();
      if (probe && typeid(*probe.get()) == typeid(*existing)) {
        target = c.get();
        break;
      }
    }
    if (!target) set.Fail(type, "the template has no component '" + type + "' to set");
    target->ReadFields(cf);
  }
}

}  // namespace

Prefab::Prefab(std::string path, const json* node, int id)
    : path_(std::move(path)), file_(Content::FileOf(path_)), node_(node), id_(id) {
  if (auto it = node_->find("name"); it != node_->end() && it->is_string())
    name_ = it->get<std::string>();
  else {
    size_t slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  }
}

bool Prefab::Exists(std::string_view resourcePath) {
  return Cache().find(resourcePath) != Cache().end() || Content::Exists(resourcePath);
}

const Prefab& Prefab::Get(std::string_view resourcePath) {
  auto& cache = Cache();
  if (cache.empty()) Content::AddCacheListener([] { Cache().clear(); });
  if (auto it = cache.find(resourcePath); it != cache.end()) return *it->second;
  const json& node = Content::Json(resourcePath);
  if (!node.is_object())
    throw ContentError(Content::FileOf(resourcePath), "", "a template must be an object");
  auto p = std::make_unique<Prefab>(std::string(resourcePath), &node, g_nextPrefabId++);
  const Prefab& ref = *p;
  cache.emplace(std::string(resourcePath), std::move(p));
  return ref;
}

GameObject* Prefab::BuildNode(const json& node, std::string_view file, GameObject* parent, LinkQueue& links,
                              GameObject* fileRoot) {
  if (!node.is_object()) throw ContentError(std::string(file), "", "an object node must be a record");
  GameObject* obj = nullptr;
  Fields f(&node, file, &links, fileRoot);
  if (auto it = node.find("prefab"); it != node.end()) {
    if (!it->is_string()) f.Fail("prefab", "expected a template path");
    const std::string& path = it->get_ref<const std::string&>();
    if (!Prefab::Exists(path)) f.Fail("prefab", "no template '" + path + "'");
    const Prefab& inner = Prefab::Get(path);
    obj = BuildNode(*inner.node_, inner.file_, parent, links, nullptr);
    Fields outer(&node, file, &links, fileRoot ? fileRoot : obj);
    ApplyObjectFields(outer, obj);
    ApplyOverrides(outer, obj);
    f = outer;
  } else {
    obj = GameObject::Create("GameObject", parent);
    if (!fileRoot) fileRoot = obj;
    f = Fields(&node, file, &links, fileRoot);
    ApplyObjectFields(f, obj);
    AddComponents(f, obj);
  }
  bool active = true;
  f.Read("active", active);
  size_t n = f.Count("children");
  for (size_t i = 0; i < n; ++i) {
    const json& child = (*f.Node())["children"][i];
    BuildNode(child, file, obj, links, fileRoot ? fileRoot : obj);
  }
  if (!active) obj->SetActive(false);
  return obj;
}

namespace {
// Holds back OnCreate until the whole copy exists and is linked, also when building fails.
struct BatchScope {
  Runtime& rt = Runtime::Current();
  BatchScope() { rt.BeginBatch(); }
  ~BatchScope() { rt.EndBatch(); }
  BatchScope(const BatchScope&) = delete;
  BatchScope& operator=(const BatchScope&) = delete;
};
}  // namespace

GameObject* Prefab::Instantiate(GameObject* parent) const {
  BatchScope batch;
  LinkQueue links;
  GameObject* root = BuildNode(*node_, file_, parent, links, nullptr);
  links.Resolve();
  return root;
}

GameObject* Prefab::Instantiate(Vec3 position, float angle, GameObject* parent) const {
  BatchScope batch;
  LinkQueue links;
  GameObject* root = BuildNode(*node_, file_, parent, links, nullptr);
  root->transform().SetPosition(position);
  root->transform().SetAngle(angle);
  links.Resolve();
  return root;
}

void Prefab::BuildScene(std::string_view resourcePath) {
  const json& scene = Content::Json(resourcePath);
  std::string file = Content::FileOf(resourcePath);
  Fields f(&scene, file);
  size_t n = f.Count("objects");
  BatchScope batch;
  LinkQueue links;
  for (size_t i = 0; i < n; ++i) BuildNode(scene["objects"][i], file, nullptr, links, nullptr);
  links.Resolve();
}

}  // namespace tw
