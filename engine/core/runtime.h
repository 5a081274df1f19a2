// The runtime: owns the scene objects, runs the frame in a fixed order, loads scenes.
//
// Frame order (Frame()):
//   1. Input systems   2. Physics systems (contacts dispatched after the step)
//   3. OnStart of components created since the last frame
//   4. OnUpdate of every active component, then routines waiting on a frame, a time or a condition
//   5. Tween systems, then animator systems (animation events fire here)
//   6. OnLateUpdate: first of the components whose LateUpdateOrder() is LateOrder::Camera (what
//      moves the view), then of all the others; within each group in creation order
//   7. Render systems (none headless), the after-render hook (the window presents), then routines
//      waiting for the end of the frame
//   8. Destruction of what was destroyed during the frame, then a requested scene load
// Systems of one phase run in the order they were added; components (3, 4, 6) in creation order,
// which for a scene is the order of its file. tests/engine/core/frame_order_test.cpp asserts the
// whole sequence: change both together.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_time.h"
#include "engine/core/index_bits.h"
#include "engine/core/routine.h"

namespace tw {

class Component;
enum class LateOrder : uint8_t;
class GameObject;

enum class Phase : uint8_t { Input, Physics, Tweens, Animators, Render, Count };

/// A facility stepped once per frame at its phase (physics, tweens, animators, renderer, input).
class System {
 public:
  virtual ~System() = default;
  virtual void Step(const FrameTime& time) = 0;
};

class Runtime {
 public:
  /// Builds scene `name`'s objects into the (now empty) current scene. Returns false when there is no
  /// such scene.
  using SceneLoader = std::function<bool(Runtime&, const std::string& name)>;

  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The runtime of this thread's game; one exists at a time.
  static Runtime& Current();
  static Runtime* TryCurrent();

  /// Runs one frame of `realDelta` seconds (clamped to maxDeltaTime); headless uses exactly 1/60.
  void Frame(float realDelta);
  const FrameTime& Time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  float MaxDeltaTime() const { return maxDeltaTime_; }
  void SetMaxDeltaTime(float seconds) { maxDeltaTime_ = seconds; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  void AddSystem(Phase phase, System* system);
  void RemoveSystem(System* system);

  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  /// Runs once a frame after every render-phase system has drawn, before the end-of-frame routines,
  /// destroys and scene loads. The window presents there, so that a scene built at the end of a
  /// frame does not hold back the picture already drawn.
  void SetAfterRender(std::function<void()> hook) { afterRender_ = std::move(hook); }
  /// Replaces the current scene at the end of this frame; objects kept across scenes survive.
  void LoadScene(std::string_view name);
  /// Replaces the current scene now (between frames only: start-up and tests).
  bool LoadSceneNow(std::string_view name);
  const std::string& SceneName() const { return sceneName_; }
  /// Number of scene loads done so far.
  int SceneLoadCount() const { return sceneLoads_; }

  /// Root objects: those of the current scene, then those kept across scenes.
  const std::vector<std::unique_ptr<GameObject>>& SceneRoots() const { return sceneRoots_; }
  const std::vector<std::unique_ptr<GameObject>>& KeptRoots() const { return keptRoots_; }

  /// While a batch is open, new components wait for OnCreate until EndBatch (template copies use
  /// this so that every object and reference exists before the first hook runs).
  void BeginBatch() { ++batchDepth_; }
  /// Closes a batch; the outermost runs the held-back OnCreate hooks. An exception from a hook
  /// leaves the rest of them uncalled and the runtime ready for the next batch.
  void EndBatch();
  /// Closes a batch whose copy failed to build: the outermost drops the held-back hooks uncalled.
  void AbandonBatch();

  /// Destroys every object now (used at shutdown and by tests).
  void DestroyAll();

  size_t ComponentCount() const { return liveComponents_; }
  /// Components made since the runtime started (destroyed ones included): a frame that makes none
  /// built nothing.
  uint64_t ComponentsMade() const { return componentsMade_; }
  /// Running totals of lifecycle work, for profiling tools that look at single frames.
  struct WorkCounts {
    uint64_t created = 0;           // OnCreate calls
    uint64_t started = 0;           // OnStart calls
    uint64_t objectsDestroyed = 0;  // objects freed from the destroy queue (subtrees counted once)
    uint64_t componentsFreed = 0;
  };
  const WorkCounts& Work() const { return work_; }
  /// Stops the routines waiting on `source` (called when a clock is destroyed).
  void ForgetTimeSource(const TimeSource* source);
  size_t RoutineCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend void detail::BeginWait(Routine::promise_type&, WaitKind, double, const TimeSource*);

  struct RoutineRecord {
    Routine::Handle top;
    Component* owner = nullptr;
    uint32_t id = 0;
    bool stop = false;
  };

  // Objects and components.
  void AddRoot(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
  void KeepRoot(GameObject* root);
  void RegisterComponent(Component* c);
  void CreateComponent(Component* c);
  void RequestDestroy(GameObject* obj);
  void RequestDestroy(Component* c);
  void TearDown(GameObject* obj);
  void TearDownComponent(Component* c);
  void FreeComponent(Component* c);
  void ProcessDestroyQueue();
  void CompactComponents();
  // Keeps the frame loops' sets in step with a component's enableCalled_.
  void NoteRunnable(const Component* c, bool on);
  // `c` was created or enabled, or its object is now active in the hierarchy: if it waits to start,
  // the next RunStarts looks at it again.
  void NoteSwitchedOn(Component* c);

  // Routines.
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(Component* owner);
  void ResumeRoutines(bool endOfFramePass);
  bool WaitIsOver(const Routine::promise_type& p, bool endOfFramePass) const;
  void DestroyChain(Routine::Handle top);
  // What a finished routine's body threw, taken out of its frame; none when it ended normally.
  static std::exception_ptr TakeError(Routine::Handle top);
  void CompactRoutines();

  void RunSystems(Phase phase);
  void RunLateUpdates(LateOrder group);
  void RunStarts();

  FrameTime time_;
  float maxDeltaTime_ = 1.0f / 3.0f;
  int targetFrameRate_ = 60;
  uint64_t endOfFramePass_ = 0;

  std::vector<std::unique_ptr<GameObject>> sceneRoots_;
  std::vector<std::unique_ptr<GameObject>> keptRoots_;
  std::vector<Component*> components_;  // creation order; nullptr where freed until compaction
  size_t liveComponents_ = 0;
  uint64_t componentsMade_ = 0;
  WorkCounts work_;
  bool componentsDirty_ = false;
  // Indices into components_ of those with OnEnable called and not undone that may want the
  // loop's call, one set for updates and one per late group: the frame loops visit only these and
  // pass over parked copies and components without updates without touching them.
  IndexBits updates_;
  IndexBits lateUpdates_[2];
  // The order in which components wait to start: those added outside a start in the order they
  // were added, and right after a component those its start added, in the order added (four
  // levels deep; deeper ones share their parent's place and go by creation order).
  struct StartKey {
    uint64_t root = 0;
    uint64_t path = 0;   // four 16-bit places, the first the most significant; 0 where unused
    uint32_t index = 0;  // in components_: the tie-break, and how the entry finds its component
    bool operator>(const StartKey& o) const {
      if (root != o.root) return root > o.root;
      if (path != o.path) return path > o.path;
      return index > o.index;
    }
  };
  // Queues `c` to be looked at by this RunStarts pass when it comes later than the one starting, or
  // else by the next pass or call.
  void QueueStart(Component* c);
  // Components that may start: those added, and waiters switched on, since they were last looked
  // at; a min-heap on StartKey. A waiter (waitsToStart_) is in no list: it could not start when last
  // looked at and is not looked at again until it is switched on, so parked copies cost nothing.
  std::vector<StartKey> startHeap_;
  std::vector<StartKey> startNext_;  // queued during a pass for the next one
  uint64_t startRoots_ = 0;
  bool inStarts_ = false;
  StartKey starting_;                 // the component whose OnStart runs
  uint32_t startingAdded_ = 0;        // components its start added so far
  std::vector<uint32_t> compactMap_;  // CompactComponents: each old index's new one
  std::vector<Component*> batchCreate_;
  int batchDepth_ = 0;

  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  std::vector<Component*> freeScratch_;

  std::vector<RoutineRecord> routines_;
  uint32_t nextRoutineId_ = 1;
  int runningRoutine_ = -1;
  bool routinesDirty_ = false;

  std::vector<System*> systems_[static_cast<int>(Phase::Count)];

  SceneLoader sceneLoader_;
  std::function<void()> afterRender_;
  std::string sceneName_;
  std::string pendingScene_;
  bool scenePending_ = false;
  int sceneLoads_ = 0;
  bool tearingDown_ = false;
};

}  // namespace tw
