// Typed reading of a template's editor fields, with errors that name the file and the field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace tw {

class Prefab;
class LinkQueue;
class ReadCheck;

/// Whether a JSON value is a number that fits a float (finite, at most FLT_MAX in size): a content
/// speed of 1e308 would otherwise become infinity and then NaN.
bool IsFloatNumber(const nlohmann::json& v);

/// A view of one JSON object of a content file (a component's fields, or a nested record).
/// Every Read leaves `out` unchanged when the key is missing or null, and throws ContentError,
/// naming the file and the field path, when the value has the wrong type or does not fit it
/// (numbers are finite and within the range of the type read).
/// References to objects ("hole": "Hole/Scale", relative to the root of the file's template;
/// "/UI/Main" from the scene roots; "." for the root) are linked after the whole copy is built.
/// Given a ReadCheck, the view and every record opened from it report what they read, so that a
/// key nothing reads fails (see read_check.h); Has, IsList and IsRecord count as reading the key.
class Fields {
 public:
  Fields() = default;
  Fields(const nlohmann::json* node, std::string_view file, LinkQueue* links = nullptr,
         GameObject* fileRoot = nullptr, ReadCheck* check = nullptr);

  bool Has(std::string_view key) const;
  bool IsList(std::string_view key) const;
  bool IsRecord(std::string_view key) const;
  bool Empty() const { return node_ == nullptr; }
  std::string_view File() const { return file_; }

  void Read(std::string_view key, bool& out) const;
  void Read(std::string_view key, int& out) const;
  void Read(std::string_view key, float& out) const;
  void Read(std::string_view key, double& out) const;
  void Read(std::string_view key, std::string& out) const;
  /// [x, y]
  void Read(std::string_view key, Vec2& out) const;
  /// [x, y] or [x, y, z]
  void Read(std::string_view key, Vec3& out) const;
  /// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  void Read(std::string_view key, Color& out) const;
  void Read(std::string_view key, std::vector<float>& out) const;
  void Read(std::string_view key, std::vector<int>& out) const;
  void Read(std::string_view key, std::vector<std::string>& out) const;
  void Read(std::string_view key, std::vector<Color>& out) const;
  /// [[x, y], ...]
  void Read(std::string_view key, std::vector<Vec2>& out) const;
  /// A template by resource path ("Prefabs/Line").
  void Read(std::string_view key, const Prefab*& out) const;
  void Read(std::string_view key, std::vector<const Prefab*>& out) const;

  /// An enumeration given by name (one of `names`) or by its number.
  template <class E>
  void ReadEnum(std::string_view key, E& out,
                std::initializer_list<std::pair<std::string_view, E>> names) const {
    int64_t number = 0;
    std::string_view name;
    if (!ReadEnumRaw(key, number, name)) return;
    if (name.empty()) {
      out = static_cast<E>(number);
      return;
    }
    for (const auto& [n, v] : names)
      if (n == name) {
        out = v;
        return;
      }
    Fail(key, "unknown value '" + std::string(name) + "'");
  }

  /// An object reference, or a component on the referenced object.
  template <class T>
  void Read(std::string_view key, Ref<T>& out) const {
    AddLink(key, &out, &LinkSlot<T, Ref<T>>);
  }
  template <class T>
  void Read(std::string_view key, T*& out) const {
    AddLink(key, &out, &LinkSlot<T, T*>);
  }
  /// A list of references; the vector is sized now and filled when linked.
  template <class T>
  void Read(std::string_view key, std::vector<T*>& out) const {
    size_t n = Count(key);
    if (n == 0 && !Has(key)) return;
    out.assign(n, nullptr);
    for (size_t i = 0; i < n; ++i) AddLinkAt(key, i, &out[i], &LinkSlot<T, T*>);
  }

  /// A nested record; empty (every read a no-op) when missing.
  Fields Object(std::string_view key) const;
  /// Length of an array field; 0 when missing.
  size_t Count(std::string_view key) const;
  /// The i-th record of an array of objects.
  Fields At(std::string_view key, size_t index) const;
  /// Keys of this record, in file order; they all count as read.
  std::vector<std::string> Keys() const;
  ReadCheck* Check() const { return check_; }

  [[noreturn]] void Fail(std::string_view key, const std::string& message) const;
  const nlohmann::json* Node() const { return node_; }

 private:
  using LinkFn = bool (*)(void* target, GameObject* found);
  /// Stores the found object (or its component T) into the slot; false when T is missing.
  template <class T, class Slot>
  static bool LinkSlot(void* target, GameObject* found) {
    T* value;
    if constexpr (std::is_same_v<T, GameObject>) {
      value = found;
    } else {
      value = found->GetComponent<T>();
    }
    *static_cast<Slot*>(target) = value;
    return value != nullptr;
  }
  const nlohmann::json* Get(std::string_view key) const;
  bool ReadEnumRaw(std::string_view key, int64_t& number, std::string_view& name) const;
  void AddLink(std::string_view key, void* target, LinkFn fn) const;
  void AddLinkAt(std::string_view key, size_t index, void* target, LinkFn fn) const;
  std::string PathOf(std::string_view key) const;

  const nlohmann::json* node_ = nullptr;
  std::string_view file_;
  LinkQueue* links_ = nullptr;
  GameObject* fileRoot_ = nullptr;
  ReadCheck* check_ = nullptr;
  const Fields* parent_ = nullptr;
  std::string_view key_;
  int index_ = -1;
};

}  // namespace tw
