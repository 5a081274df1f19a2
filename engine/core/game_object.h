// Scene objects: name, tag, layer, active flag with hierarchy semantics, parent, children, components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/transform.h"

namespace tw {

class GameObject final : public Object {
 public:
  /// Creates an active object under `parent`, or as a root of the current scene. Never null.
  static GameObject* Create(std::string_view name = "GameObject", GameObject* parent = nullptr);
  /// Requests destruction of the object and everything below it; it happens at the end of the frame.
  static void Destroy(GameObject* obj);
  /// Requests destruction of one component at the end of the frame.
  static void Destroy(Component* component);
  /// Finds an object by path: "/Root/Child" from the roots of every loaded scene, "Root/Child"
  /// likewise. Inactive objects are found too. nullptr when missing.
  static GameObject* Find(std::string_view path);

  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_.assign(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  /// Which content file built this object (0: made in code); the content layer names it in errors.
  uint32_t Origin() const { return origin_; }
  void SetOrigin(uint32_t origin) { origin_ = origin; }

  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every parent active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* Parent() const { return parent_; }
  /// Moves under `parent` (nullptr: a root of the current scene). With `worldPositionStays`, the world
  /// position and angle are kept; otherwise the local values are.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  /// Counts every change of parent and every component added, on any object: an answer found by
  /// searching up the parents stays right while this count stays the same.
  static uint64_t StructureVersion() { return structureVersion_; }
  size_t ChildCount() const { return children_.size(); }
  GameObject* Child(size_t index) const { return children_[index].get(); }
  /// The child at a relative path like "Hole/Scale"; nullptr when missing. Inactive children count.
  GameObject* FindChild(std::string_view path) const;
  /// The component T of the child at `path`; nullptr when the child or the component is missing.
  template <class T>
  T* FindChildComponent(std::string_view path) const {
    GameObject* g = FindChild(path);
    return g ? g->template GetComponent<T>() : nullptr;
  }
  /// The root of this object's hierarchy.
  GameObject* Root();
  bool IsChildOf(const GameObject* ancestor) const;

  /// Keeps this object's root alive across scene loads.
  void KeepAcrossScenes();
  bool IsKeptAcrossScenes() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  /// Attaches a component made elsewhere (the template loader does this).
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (c && !c->IsDestroying())
        if (T* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  /// Searches this object, then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_)
      if (c && !c->IsDestroying())
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (const auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Changes whenever the tree at and below this object changes shape: a child added or taken away,
  /// a component added or marked for destruction. Switching objects or components on and off leaves
  /// it alone. Walks that keep a flat copy of a subtree compare it with the stamp they kept.
  uint64_t ShapeStamp() const { return shapeStamp_; }
  /// Changes whenever an object at or below this one is switched on or off (SetActive).
  uint64_t ActiveStamp() const { return activeStamp_; }

 private:
  friend class Runtime;
  explicit GameObject(std::string_view name);
  // A fresh stamp for this object and every parent.
  void NoteShapeChange();
  void NoteActiveChange();
  void MarkSubtreeDestroying(uint64_t stamp);
  void Attach(std::unique_ptr<Component> component);
  void PropagateActive(bool nowActive);
  // Recomputes activeInHierarchy_ here and below after activeSelf_ or a parent changed.
  void RefreshActiveInHierarchy();
  void MarkTreeDestroying();
  std::unique_ptr<GameObject> DetachFromParent();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  uint32_t origin_ = 0;
  bool activeSelf_ = true;
  // activeSelf_ of this and every parent, kept up to date at every change of either so that the
  // frame loops need not walk up the parents.
  bool activeInHierarchy_ = true;
  GameObject* parent_ = nullptr;
  static inline uint64_t structureVersion_ = 0;
  uint64_t shapeStamp_ = 0;
  uint64_t activeStamp_ = 0;
  Transform transform_{*this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tw
