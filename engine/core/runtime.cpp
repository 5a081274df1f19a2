// The frame loop, object ownership, deferred destruction and scene loading.
#include "engine/core/runtime.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "engine/core/game_object.h"

namespace tw {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() {
  assert(!g_current && "only one Runtime may exist at a time");
  g_current = this;
}

Runtime::~Runtime() {
  // Runs while g_current is still set, so the OnDisable and OnDestroy hooks it calls can use
  // Current().
  DestroyAll();
  if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::Current() {
  assert(g_current && "no Runtime exists: create one before making scene objects");
  return *g_current;
}

Runtime* Runtime::TryCurrent() { return g_current; }

// ---- frame ---------------------------------------------------------------------------------------

void Runtime::Frame(float realDelta) {
  // The clocks below advance by the clamped step, so time beyond maxDeltaTime_ is lost to them and
  // a negative delta counts as zero. With timeScale 0.5, a step of 0.02 moves time by 0.01 and
  // unscaledTime by 0.02.
  float dt = std::clamp(realDelta, 0.0f, maxDeltaTime_);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  RunSystems(Phase::Input);
  RunSystems(Phase::Physics);
  RunStarts();

  // Only components with OnEnable called that may want updates can pass; parked copies (inactive
  // levels, pools) are never visited. A component switched on during the loop at a later index
  // still runs.
  for (size_t n = components_.size(), i = updates_.Next(0, n); i < n; i = updates_.Next(i + 1, n)) {
    Component* c = components_[i];
    if (c && c->enableCalled_ && c->started_ && !c->IsDestroying() && c->WantsUpdate() &&
        c->IsActiveAndEnabled())
      c->OnUpdate();
  }
  ResumeRoutines(false);

  RunSystems(Phase::Tweens);
  RunSystems(Phase::Animators);

  RunLateUpdates(LateOrder::Camera);
  RunLateUpdates(LateOrder::Default);

  RunSystems(Phase::Render);
  if (afterRender_) afterRender_();
  ++endOfFramePass_;
  ResumeRoutines(true);

  // Freeing and scene loading wait until the frame's loops are done, and compaction comes last
  // because it renumbers the components those loops index.
  ProcessDestroyQueue();
  if (scenePending_) {
    // Cleared before the load, so a LoadScene called by the loader stays pending for the next
    // frame.
    scenePending_ = false;
    LoadSceneNow(pendingScene_);
  }
  CompactComponents();
  CompactRoutines();
}

void Runtime::RunLateUpdates(LateOrder group) {
  // Components added by an earlier late update wait for the next frame (they have not started).
  const IndexBits& set = lateUpdates_[static_cast<int>(group)];
  for (size_t n = components_.size(), i = set.Next(0, n); i < n; i = set.Next(i + 1, n)) {
    Component* c = components_[i];
    if (c && c->enableCalled_ && c->lateOrder_ == group && c->started_ && !c->IsDestroying() &&
        c->WantsLateUpdate() && c->IsActiveAndEnabled())
      c->OnLateUpdate();
  }
}

void Runtime::RunSystems(Phase phase) {
  auto& list = systems_[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i]->Step(time_);
}

void Runtime::AddSystem(Phase phase, System* system) { systems_[static_cast<int>(phase)].push_back(system); }

void Runtime::RemoveSystem(System* system) {
  for (auto& list : systems_) list.erase(std::remove(list.begin(), list.end(), system), list.end());
}

void Runtime::RunStarts() {
  // Each pass looks at the queued components in their waiting order. What a start adds waits for
  // the next pass; a waiter that a start switches on is looked at in this pass when it comes later.
  const auto later = std::greater<StartKey>();
  inStarts_ = true;
  for (bool started = true; started && !startHeap_.empty();) {
    started = false;
    while (!startHeap_.empty()) {
      // std::greater makes this a min-heap, so the smallest key moves to the back; it is copied
      // out before OnStart can push more keys.
      std::pop_heap(startHeap_.begin(), startHeap_.end(), later);
      const StartKey key = startHeap_.back();
      startHeap_.pop_back();
      Component* c = components_[key.index];
      if (!c || !c->inStartQueue_) continue;
      if (c->IsDestroying()) {
        c->inStartQueue_ = false;
        continue;
      }
      if (!c->created_ || !c->IsActiveAndEnabled()) {
        // Leaves the heap but keeps inStartQueue_ set; NoteSwitchedOn queues it again under its
        // old root and path, so it keeps its place in the order.
        c->waitsToStart_ = true;  // looked at again once switched on
        continue;
      }
      c->inStartQueue_ = false;
      c->started_ = true;
      started = true;
      starting_ = key;
      startingAdded_ = 0;
      ++work_.started;
      c->OnStart();
    }
    // The heap is empty here, so the swap also leaves startNext_ empty; its keys were appended
    // unsorted and need make_heap.
    std::swap(startHeap_, startNext_);
    std::make_heap(startHeap_.begin(), startHeap_.end(), later);
  }
  inStarts_ = false;
}

void Runtime::QueueStart(Component* c) {
  const StartKey key{c->startRoot_, c->startPath_, c->runtimeIndex_};
  // Keys at or before the one now starting have had their turn in this pass and go to startNext_.
  if (inStarts_ && !(key > starting_)) {
    startNext_.push_back(key);
    return;
  }
  startHeap_.push_back(key);
  std::push_heap(startHeap_.begin(), startHeap_.end(), std::greater<StartKey>());
}

void Runtime::NoteSwitchedOn(Component* c) {
  if (!c->waitsToStart_) return;
  const size_t i = c->runtimeIndex_;
  if (i >= components_.size() || components_[i] != c) return;
  c->waitsToStart_ = false;
  QueueStart(c);
}

// ---- objects -------------------------------------------------------------------------------------

void Runtime::AddRoot(std::unique_ptr<GameObject> obj) {
  obj->parent_ = nullptr;
  sceneRoots_.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Runtime::TakeRoot(GameObject* obj) {
  for (auto* list : {&sceneRoots_, &keptRoots_}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->get() == obj) {
        std::unique_ptr<GameObject> out = std::move(*it);
        list->erase(it);
        return out;
      }
    }
  }
  assert(false && "root object not owned by the runtime");
  return nullptr;
}

// Moves a root out of LoadSceneNow's reach, so it survives scene changes until DestroyAll or its
// own destruction. An object that is not a scene root is left where it is.
void Runtime::KeepRoot(GameObject* root) {
  for (auto it = sceneRoots_.begin(); it != sceneRoots_.end(); ++it) {
    if (it->get() == root) {
      keptRoots_.push_back(std::move(*it));
      sceneRoots_.erase(it);
      return;
    }
  }
}

void Runtime::RegisterComponent(Component* c) {
  c->runtimeIndex_ = static_cast<uint32_t>(components_.size());
  c->lateOrder_ = c->LateUpdateOrder();
  // Asked once, at registration: a component that answers no to both gets no update bit from
  // NoteRunnable, so one that starts wanting updates later must say so through WantsChange now.
  c->visitsUpdate_ = c->WantsChange() || c->WantsUpdate();
  c->visitsLate_ = c->WantsChange() || c->WantsLateUpdate();
  components_.push_back(c);
  updates_.Grow(components_.size());
  for (IndexBits& set : lateUpdates_) set.Grow(components_.size());
  ++liveComponents_;
  ++componentsMade_;
  c->inStartQueue_ = true;
  if (inStarts_) {
    // Right after the component whose start adds it, before whatever waited after that one.
    c->startRoot_ = starting_.root;
    // The path is up to four 16-bit numbers, highest first. A start with path 0 gives its second
    // addition 2 << 48; that one's start gives its first addition (2 << 48) | (1 << 32). With all
    // four in use the path is copied unchanged.
    c->startPath_ = starting_.path;
    if (startingAdded_ < 0xFFFF) ++startingAdded_;
    for (int shift = 48; shift >= 0; shift -= 16)
      if ((c->startPath_ >> shift & 0xFFFF) == 0) {
        c->startPath_ |= uint64_t{startingAdded_} << shift;
        break;
      }
    startNext_.push_back({c->startRoot_, c->startPath_, c->runtimeIndex_});
  } else {
    c->startRoot_ = ++startRoots_;
    c->startPath_ = 0;
    QueueStart(c);
  }
}

// The bit is only a first filter, which Frame and RunLateUpdates follow with their full checks.
// The slot test keeps a component that does not hold its index from setting another's bit.
void Runtime::NoteRunnable(const Component* c, bool on) {
  const size_t i = c->runtimeIndex_;
  if (i >= components_.size() || components_[i] != c) return;
  if (c->visitsUpdate_) updates_.Set(i, on);
  if (c->visitsLate_) lateUpdates_[static_cast<int>(c->lateOrder_)].Set(i, on);
}

void Runtime::CreateComponent(Component* c) {
  if (c->created_ || c->IsDestroying()) return;
  c->created_ = true;
  NoteSwitchedOn(c);
  ++work_.created;
  c->OnCreate();
  // Tested afresh, since OnCreate may have destroyed, disabled or already enabled the component.
  if (!c->IsDestroying() && c->enabled_ && !c->enableCalled_ && c->owner_->ActiveInHierarchy()) {
    c->SetEnableCalled(true);
    c->OnEnable();
  }
}

void Runtime::EndBatch() {
  assert(batchDepth_ > 0);
  if (--batchDepth_ > 0) return;
  // Index loop: OnCreate may instantiate more (nested batches append here).
  try {
    for (size_t i = 0; i < batchCreate_.size(); ++i) {
      Component* c = batchCreate_[i];
      if (c && !c->IsDestroying() && c->owner_->ActiveInHierarchy()) CreateComponent(c);
    }
  } catch (...) {
    // A throw drops the rest of the list, or the next batch would create leftovers of this one.
    batchCreate_.clear();
    throw;
  }
  batchCreate_.clear();
}

void Runtime::AbandonBatch() {
  assert(batchDepth_ > 0);
  if (--batchDepth_ == 0) batchCreate_.clear();
}

void Runtime::RequestDestroy(GameObject* obj) {
  if (obj->IsDestroying()) return;
  obj->MarkTreeDestroying();
  destroyQueue_.push_back(obj);
}

void Runtime::RequestDestroy(Component* c) {
  if (c->IsDestroying()) return;
  c->MarkDestroying();
  c->owner_->NoteShapeChange();
  destroyComponentQueue_.push_back(c);
}

// Each flag is cleared before its hook, so a second call does not repeat it. OnDisable is paired
// with an earlier OnEnable and OnDestroy with OnCreate; routines stop between the two.
void Runtime::TearDownComponent(Component* c) {
  if (c->enableCalled_) {
    c->SetEnableCalled(false);
    c->OnDisable();
  }
  StopRoutinesOf(c);
  if (c->created_) {
    c->created_ = false;
    c->OnDestroy();
  }
}

void Runtime::TearDown(GameObject* obj) {
  obj->MarkTreeDestroying();
  for (size_t i = 0; i < obj->components_.size(); ++i) TearDownComponent(obj->components_[i].get());
  for (size_t i = 0; i < obj->children_.size(); ++i) TearDown(obj->children_[i].get());
}

void Runtime::FreeComponent(Component* c) {
  if (c->runtimeIndex_ < components_.size() && components_[c->runtimeIndex_] == c) {
    // The slot is emptied rather than erased, since running loops and start keys refer to
    // components by index. The owner's unique_ptr still holds the component and deletes it
    // afterwards.
    components_[c->runtimeIndex_] = nullptr;
    componentsDirty_ = true;
  }
  for (auto& s : batchCreate_)
    if (s == c) s = nullptr;
  std::erase(destroyComponentQueue_, c);
  --liveComponents_;
  ++work_.componentsFreed;
}

namespace {
void CollectComponents(GameObject* obj, std::vector<Component*>& out) {
  for (const auto& c : obj->Components()) out.push_back(c.get());
  for (size_t i = 0; i < obj->ChildCount(); ++i) CollectComponents(obj->Child(i), out);
}
}  // namespace

void Runtime::ProcessDestroyQueue() {
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    if (!destroyComponentQueue_.empty()) {
      Component* c = destroyComponentQueue_.back();
      destroyComponentQueue_.pop_back();
      if (c->owner_->IsDestroying()) continue;  // goes with its object
      TearDownComponent(c);
      FreeComponent(c);
      auto& list = c->owner_->components_;
      list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
      continue;
    }
    // The latest request goes first: with a child queued and then its parent, the parent is torn
    // down and the child's entry dropped below, before it could dangle.
    GameObject* obj = destroyQueue_.back();
    destroyQueue_.pop_back();
    TearDown(obj);
    ++work_.objectsDestroyed;
    // Hooks may have queued more of this subtree; it is freed now, so drop those entries.
    std::erase_if(destroyQueue_, [obj](GameObject* g) { return g == obj || g->IsChildOf(obj); });
    // Collected after TearDown, so components added by its hooks are unregistered too, before
    // reset() deletes the tree.
    freeScratch_.clear();
    CollectComponents(obj, freeScratch_);
    for (Component* c : freeScratch_) FreeComponent(c);
    std::unique_ptr<GameObject> owned = obj->DetachFromParent();
    owned->RefreshActiveInHierarchy();  // a root now, as its destructors will find it
    owned->transform().Moved();
    owned.reset();
  }
}

void Runtime::CompactComponents() {
  if (!componentsDirty_) return;
  componentsDirty_ = false;
  // Bits are tied to indexes, so they are wiped and set again from enableCalled_ as each component
  // gets its new index.
  updates_.Clear();
  for (IndexBits& set : lateUpdates_) set.Clear();
  // Queued entries of freed components leave; the others follow theirs to its new index, which
  // keeps their order, so the heap stays one.
  const bool queued = !startHeap_.empty();
  if (queued) {
    const auto freed = [this](const StartKey& k) { return components_[k.index] == nullptr; };
    if (std::erase_if(startHeap_, freed) > 0)
      std::make_heap(startHeap_.begin(), startHeap_.end(), std::greater<StartKey>());
    compactMap_.resize(components_.size());
  }
  size_t w = 0;
  for (size_t r = 0; r < components_.size(); ++r) {
    Component* c = components_[r];
    if (!c) continue;
    c->runtimeIndex_ = static_cast<uint32_t>(w);
    components_[w] = c;
    if (c->enableCalled_) NoteRunnable(c, true);
    // With slots 0 to 3 and 1 freed, the map sends 0 to 0, 2 to 1 and 3 to 2; freed slots keep old
    // values, which no key reads since their keys were removed.
    if (queued) compactMap_[r] = static_cast<uint32_t>(w);
    ++w;
  }
  components_.resize(w);
  for (StartKey& k : startHeap_) k.index = compactMap_[k.index];
}

void Runtime::DestroyAll() {
  tearingDown_ = true;
  scenePending_ = false;
  // OnDestroy hooks may make new roots, hence repeated passes; the limit ends the loop if they do
  // so each time.
  for (int pass = 0; pass < 4 && (!sceneRoots_.empty() || !keptRoots_.empty()); ++pass) {
    for (auto* list : {&sceneRoots_, &keptRoots_})
      for (size_t i = 0; i < list->size(); ++i) RequestDestroy((*list)[i].get());
    ProcessDestroyQueue();
  }
  for (auto& r : routines_)
    if (r.top) DestroyChain(r.top);
  routines_.clear();
  CompactComponents();
  tearingDown_ = false;
}

// ---- scenes --------------------------------------------------------------------------------------

void Runtime::LoadScene(std::string_view name) {
  // The name is copied because the load happens at the end of Frame; a second call before then
  // replaces the first.
  pendingScene_.assign(name);
  scenePending_ = true;
}

bool Runtime::LoadSceneNow(std::string_view name) {
  for (size_t i = 0; i < sceneRoots_.size(); ++i) RequestDestroy(sceneRoots_[i].get());
  ProcessDestroyQueue();
  sceneName_.assign(name);
  ++sceneLoads_;
  // The loader gets sceneName_, not name, which may view pendingScene_ and would change under it
  // if it called LoadScene. The result is false when no loader is set.
  return sceneLoader_ ? sceneLoader_(*this, sceneName_) : false;
}

}  // namespace tw
