// References between objects of a template copy, resolved after the whole copy exists.
#pragma once

#include <string>
#include <vector>

namespace tw {

class GameObject;

class LinkQueue {
 public:
  using LinkFn = bool (*)(void* target, GameObject* found);
  struct Link {
    std::string file;
    std::string field;
    std::string path;
    GameObject* fileRoot;
    void* target;
    LinkFn fn;
  };
  void Add(Link link) { links_.push_back(std::move(link)); }
  /// Resolves every link; throws ContentError for a path with no object, or an object without the
  /// component asked for. Without `sceneLinks`, links to scene objects ("/UI/Main") are dropped
  /// unresolved: a template checked on its own cannot know the scene it will be copied into.
  void Resolve(bool sceneLinks = true);
  bool Empty() const { return links_.empty(); }

 private:
  std::vector<Link> links_;
};

}  // namespace tw
