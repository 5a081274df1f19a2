// Identity of runtime objects and handles that notice when their object is gone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tw {

/// Base of every object the runtime owns (scene objects and components). Each gets a unique
/// instance id and a slot with a generation counter, so a `Ref` to it can tell when it is gone.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique for the life of the process; never reused.
  int InstanceId() const { return instanceId_; }
  /// True once destruction was requested; the object is freed at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }
  /// Whether the object in `slot` still has `generation` (false after it was freed).
  static bool IsAlive(uint32_t slot, uint32_t generation);
  /// Objects freed so far: while it stays the same, an object found alive is still alive.
  static uint64_t FreedCount() { return freed_; }

 protected:
  friend class GameObject;
  friend class Runtime;
  void MarkDestroying() { destroying_ = true; }

 private:
  int instanceId_;
  uint32_t slot_;
  uint32_t generation_;
  bool destroying_ = false;
  static inline uint64_t freed_ = 0;
};

/// A weak handle: `Get()` answers nullptr once the object was freed or is being destroyed.
///
/// Which to hold, in a component's members:
/// - a raw pointer for a part of the component's own template copy (its own object, a child, a
///   sibling component found in OnCreate): it lives and dies with the component, so it cannot
///   dangle;
/// - a `Ref` for anything that can be destroyed first: objects outside the copy (references across
///   the scene, "/Game", the camera rig), pooled or spawned objects, the player, anything another
///   part of the game may destroy. Check it (`if (T* t = ref.Get())`) at every use.
/// Templates (const tw::Prefab*) and managers that outlive every scene object are not objects and
/// stay raw.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U>
  Ref(const Ref<U>& o) {
    Reset(o.Get());
  }

  void Reset(T* p = nullptr) {
    ptr_ = p;
    if (p) {
      slot_ = static_cast<const Object*>(p)->Slot();
      gen_ = static_cast<const Object*>(p)->Generation();
    }
  }
  /// The object, or nullptr when it was destroyed (destruction requested counts as gone).
  T* Get() const {
    if (!ptr_ || !Object::IsAlive(slot_, gen_)) return nullptr;
    return static_cast<const Object*>(ptr_)->IsDestroying() ? nullptr : ptr_;
  }
  /// The object until it is actually freed (also while it is being destroyed).
  T* GetEvenIfDestroying() const { return ptr_ && Object::IsAlive(slot_, gen_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace tw
