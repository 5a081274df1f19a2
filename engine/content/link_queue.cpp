// Resolving object references of a template copy once every object of it exists.
#include "engine/content/link_queue.h"

#include "engine/content/content_error.h"
#include "engine/core/game_object.h"

namespace tw {

void LinkQueue::Resolve(bool sceneLinks) {
  for (const Link& l : links_) {
    if (!sceneLinks && !l.path.empty() && l.path.front() == '/') continue;
    GameObject* found = nullptr;
    if (l.path == ".") {
      found = l.fileRoot;
    } else if (!l.path.empty() && l.path.front() == '/') {
      found = GameObject::Find(l.path);
    } else if (l.fileRoot) {
      found = l.fileRoot->FindChild(l.path);
    }
    if (!found) throw ContentError(l.file, l.field, "no object at '" + l.path + "'");
    if (!l.fn(l.target, found))
      throw ContentError(l.file, l.field, "object '" + l.path + "' lacks the component this field needs");
  }
  links_.clear();
}

}  // namespace tw
