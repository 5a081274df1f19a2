// Templates: object trees in content files, copied into the scene on demand.
//
// A template file holds one object node:
//   { "name": "Line", "tag": "Line", "layer": 0, "active": true,
//     "position": [0, 0, 0], "angle": 0, "scale": [1, 1, 1],
//     "components": [ { "type": "SpriteRenderer", "sprite": "bar" }, ... ],
//     "children": [ <node>, ... ] }
// A node may instead copy another template: { "prefab": "Prefabs/Egg", "name": ..., "position": ...,
// "set": { "<ComponentType>": { <fields> } }, "children": [...] }; the named values override the
// template's. A scene file holds { "objects": [ <node>, ... ] }. "about" is a comment anywhere;
// every other key must be read by something (read_check.h): the first copy of a template, every
// scene build and Check() fail on a key nothing reads.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace tw {

class GameObject;
class LinkQueue;
class ReadCheck;

class Prefab {
 public:
  /// The template at `resourcePath`, loaded once and cached. Throws ContentError when missing or
  /// malformed.
  static const Prefab& Get(std::string_view resourcePath);
  static bool Exists(std::string_view resourcePath);

  const std::string& Path() const { return path_; }
  /// The root object's name.
  const std::string& Name() const { return name_; }
  /// Unique per template for the life of the process.
  int Id() const { return id_; }

  /// A copy under `parent` (or a root of the current scene) with the template's local placement.
  /// Every component's OnCreate runs after the whole copy is built and linked.
  GameObject* Instantiate(GameObject* parent = nullptr) const;
  GameObject* Instantiate(Vec3 position, float angle, GameObject* parent = nullptr) const;

  /// Builds every object of a scene file into the current scene.
  static void BuildScene(std::string_view resourcePath);

  /// Validates the template without putting it into play: builds a throw-away copy whose components
  /// never get OnCreate, reads and types every field, fails on unread keys and links every
  /// reference inside the copy (references to scene objects, "/...", are left to play). Throws
  /// ContentError. Needs a current Runtime; the copy is destroyed at once.
  void Check() const;
  /// The same for a scene file.
  static void CheckScene(std::string_view resourcePath);

  /// Builds one node (used for nested templates and scenes); `check`, when given, learns every
  /// key read.
  static GameObject* BuildNode(const nlohmann::json& node, std::string_view file, GameObject* parent,
                               LinkQueue& links, GameObject* fileRoot, ReadCheck* check = nullptr);

  /// The content file of an object's Origin() ("" for objects made in code).
  static const std::string& FileOfOrigin(uint32_t origin);

  Prefab(std::string path, const nlohmann::json* node, int id);

 private:
  GameObject* Build(GameObject* parent, const Vec3* position, float angle) const;

  std::string path_;
  std::string file_;
  std::string name_;
  const nlohmann::json* node_;
  int id_;
  mutable bool checked_ = false;  // the first copy checked every key
};

}  // namespace tw
