// Long-lived single-instance services: the first registers itself and survives scene loads.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace tw {

/// Derive as `class GameManager : public tw::Service<GameManager>`. The first instance created
/// becomes `Instance()` and keeps its object across scene loads; a later duplicate destroys its own
/// object at once and never runs OnServiceCreate. Override OnServiceCreate / OnServiceDestroy
/// instead of OnCreate / OnDestroy.
template <class T>
class Service : public Component {
 public:
  static T* Instance() { return instance_; }

  void OnCreate() final {
    if (instance_ && instance_ != this) {
      duplicate_ = true;
      GameObject::Destroy(&gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    gameObject().KeepAcrossScenes();
    OnServiceCreate();
  }
  void OnDestroy() final {
    if (duplicate_) return;
    OnServiceDestroy();
    if (instance_ == this) instance_ = nullptr;
  }

 protected:
  virtual void OnServiceCreate() {}
  virtual void OnServiceDestroy() {}
  bool IsDuplicate() const { return duplicate_; }

 private:
  bool duplicate_ = false;
  static inline T* instance_ = nullptr;
};

}  // namespace tw
