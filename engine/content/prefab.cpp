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
#include "engine/content/read_check.h"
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

// Interned content file names for GameObject::Origin; never cleared, so an origin stays valid
// across content reloads.
std::vector<std::string>& OriginFiles() {
  static std::vector<std::string> files{""};
  return files;
}

uint32_t OriginOf(std::string_view file) {
  auto& files = OriginFiles();
  // Few files and the last one repeats for every object of a copy: search from the back.
  for (size_t i = files.size(); i-- > 1;)
    if (files[i] == file) return static_cast<uint32_t>(i);
  files.emplace_back(file);
  return static_cast<uint32_t>(files.size() - 1);
}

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
  Vec3 position = t.LocalPosition();
  f.Read("position", position);
  t.SetLocalPosition(position);
  float angle = t.LocalAngle();
  f.Read("angle", angle);
  t.SetLocalAngle(angle);
  if (f.Has("scale")) {
    const json* v = f.Node() ? &(*f.Node())["scale"] : nullptr;
    if (v && v->is_number()) {
      if (!IsFloatNumber(*v)) f.Fail("scale", "number out of range");
      float u = v->get<float>();
      t.SetLocalScale({u, u, u});
    } else {
      Vec3 sc{1, 1, 1};
      f.Read("scale", sc);
      if (v && v->is_array() && v->size() == 2) sc.z = 1;
      t.SetLocalScale(sc);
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
    if (ReadCheck* check = cf.Check()) check->SetOwner(cf.Node(), "component '" + type + "'");
    std::unique_ptr<Component> c = ComponentRegistry::Create(type);
    if (!c) cf.Fail("type", "unknown component type '" + type + "'");
    bool enabled = true;
    cf.Read("enabled", enabled);
    c->ReadFields(cf);
    Component* raw = obj->AddComponent(std::move(c));
    if (!enabled) raw->SetEnabled(false);
  }
  if (ReadCheck* check = node.Check()) check->SetOwner(nullptr, {});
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
      if (!probe) continue;
      // Bound first: typeid of a call's result would evaluate the call inside typeid.
      const Component& made = *probe;
      const Component& existing = *c;
      if (typeid(made) == typeid(existing)) {
        target = c.get();
        break;
      }
    }
    if (!target) set.Fail(type, "the template has no component '" + type + "' to set");
    if (ReadCheck* check = cf.Check()) check->SetOwner(cf.Node(), "component '" + type + "'");
    target->ReadFields(cf);
  }
  if (ReadCheck* check = node.Check()) check->SetOwner(nullptr, {});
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
                              GameObject* fileRoot, ReadCheck* check) {
  if (!node.is_object()) throw ContentError(std::string(file), "", "an object node must be a record");
  GameObject* obj = nullptr;
  Fields f(&node, file, &links, fileRoot, check);
  if (f.Has("prefab")) {
    std::string path;
    f.Read("prefab", path);
    if (!Prefab::Exists(path)) f.Fail("prefab", "no template '" + path + "'");
    const Prefab& inner = Prefab::Get(path);
    obj = BuildNode(*inner.node_, inner.file_, parent, links, nullptr, check);
    Fields outer(&node, file, &links, fileRoot ? fileRoot : obj, check);
    ApplyObjectFields(outer, obj);
    ApplyOverrides(outer, obj);
    f = outer;
  } else {
    obj = GameObject::Create("GameObject", parent);
    obj->SetOrigin(OriginOf(file));
    if (!fileRoot) fileRoot = obj;
    f = Fields(&node, file, &links, fileRoot, check);
    ApplyObjectFields(f, obj);
    AddComponents(f, obj);
  }
  bool active = true;
  f.Read("active", active);
  size_t n = f.Count("children");
  for (size_t i = 0; i < n; ++i) {
    const json& child = (*f.Node())["children"][i];
    BuildNode(child, file, obj, links, fileRoot ? fileRoot : obj, check);
  }
  if (!active) obj->SetActive(false);
  return obj;
}

const std::string& Prefab::FileOfOrigin(uint32_t origin) {
  const auto& files = OriginFiles();
  return origin < files.size() ? files[origin] : files[0];
}

namespace {
// Holds back OnCreate until the whole copy exists and is linked. Close runs the held-back hooks,
// which may raise content errors of their own, so it is never left to the destructor; a copy
// whose building failed gets no hooks at all.
struct BatchScope {
  Runtime& rt = Runtime::Current();
  bool closed = false;
  BatchScope() { rt.BeginBatch(); }
  ~BatchScope() {
    if (!closed) rt.AbandonBatch();
  }
  void Close() {
    closed = true;
    rt.EndBatch();
  }
  BatchScope(const BatchScope&) = delete;
  BatchScope& operator=(const BatchScope&) = delete;
};
}  // namespace

GameObject* Prefab::Instantiate(GameObject* parent) const { return Build(parent, nullptr, 0); }

GameObject* Prefab::Instantiate(Vec3 position, float angle, GameObject* parent) const {
  return Build(parent, &position, angle);
}

GameObject* Prefab::Build(GameObject* parent, const Vec3* position, float angle) const {
  BatchScope batch;
  LinkQueue links;
  GameObject* root;
  if (checked_) {
    root = BuildNode(*node_, file_, parent, links, nullptr);
  } else {
    ReadCheck check;
    root = BuildNode(*node_, file_, parent, links, nullptr, &check);
    check.Finish();
    checked_ = true;
  }
  if (position) {
    root->transform().SetPosition(*position);
    root->transform().SetAngle(angle);
  }
  links.Resolve();
  batch.Close();
  return root;
}

void Prefab::BuildScene(std::string_view resourcePath) {
  const json& scene = Content::Json(resourcePath);
  std::string file = Content::FileOf(resourcePath);
  ReadCheck check;
  Fields f(&scene, file, nullptr, nullptr, &check);
  size_t n = f.Count("objects");
  BatchScope batch;
  LinkQueue links;
  for (size_t i = 0; i < n; ++i) BuildNode(scene["objects"][i], file, nullptr, links, nullptr, &check);
  check.Finish();
  links.Resolve();
  batch.Close();
}

namespace {
// Builds throw-away roots of the current scene and destroys them before any OnCreate runs, also
// when building fails.
template <class BuildFn>
void CheckBuild(BuildFn build) {
  Runtime& rt = Runtime::Current();
  const size_t before = rt.SceneRoots().size();
  auto discard = [&] {
    for (size_t i = before; i < rt.SceneRoots().size(); ++i) GameObject::Destroy(rt.SceneRoots()[i].get());
  };
  BatchScope batch;
  try {
    build();
  } catch (...) {
    discard();
    throw;
  }
  discard();
}
}  // namespace

void Prefab::Check() const {
  CheckBuild([this] {
    LinkQueue links;
    ReadCheck check;
    BuildNode(*node_, file_, nullptr, links, nullptr, &check);
    check.Finish();
    links.Resolve(false);
    checked_ = true;
  });
}

void Prefab::CheckScene(std::string_view resourcePath) {
  const json& scene = Content::Json(resourcePath);
  std::string file = Content::FileOf(resourcePath);
  CheckBuild([&] {
    ReadCheck check;
    Fields f(&scene, file, nullptr, nullptr, &check);
    size_t n = f.Count("objects");
    LinkQueue links;
    for (size_t i = 0; i < n; ++i) BuildNode(scene["objects"][i], file, nullptr, links, nullptr, &check);
    check.Finish();
    links.Resolve(false);
  });
}

}  // namespace tw
