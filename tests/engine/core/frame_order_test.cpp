// One frame from end to end: every phase the runtime runs, in the order engine/core/runtime.h gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using tw::GameObject;

// Points at the log of the running test. Each test sets it before it makes its runtime and nulls
// it only after the runtime's scope has closed, so callbacks that fire during teardown still have
// a vector to write to. Log does not check for null.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& what) { g_log->push_back(what); }

struct PhaseSystem : tw::System {
  explicit PhaseSystem(std::string n) : name(std::move(n)) {}
  void Step(const tw::FrameTime&) override { Log(name); }
  std::string name;
};

// Turns each callback into a "name:phase" entry, so that a single vector shows the order across
// several objects.
struct Part : tw::Component {
  explicit Part(std::string n, tw::LateOrder group = tw::LateOrder::Default)
      : name(std::move(n)), order(group) {}
  void OnStart() override { Log(name + ":start"); }
  void OnUpdate() override {
    Log(name + ":update");
    // The entry is logged before the hook runs, so whatever the hook sets off shows up after it.
    // Most parts have no hook, and calling an empty std::function would throw.
    if (onUpdate) onUpdate();
  }
  void OnLateUpdate() override { Log(name + ":late"); }
  void OnDisable() override { Log(name + ":disable"); }
  void OnDestroy() override { Log(name + ":destroy"); }
  tw::LateOrder LateUpdateOrder() const override { return order; }
  std::string name;
  tw::LateOrder order;
  std::function<void()> onUpdate;
};

tw::Routine WaitFrame() {
  co_await tw::NextFrame{};
  Log("routine:next frame");
}

tw::Routine WaitEnd() {
  co_await tw::EndOfFrame{};
  Log("routine:end of frame");
}

TEST(FrameOrder, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
  std::vector<std::string> log;
  g_log = &log;
  {
    tw::Runtime rt;
    // These are locals whose addresses go to the runtime. Declared after rt, they are destroyed
    // before it, hence the RemoveSystem calls at the end of the scope.
    PhaseSystem input("input"), physics1("physics 1"), physics2("physics 2"), tweens("tweens"),
        animators("animators"), render("render");
    // Added out of phase order on purpose: the phase decides, then the order of adding.
    rt.AddSystem(tw::Phase::Render, &render);
    rt.AddSystem(tw::Phase::Animators, &animators);
    rt.AddSystem(tw::Phase::Tweens, &tweens);
    rt.AddSystem(tw::Phase::Physics, &physics1);
    rt.AddSystem(tw::Phase::Physics, &physics2);
    rt.AddSystem(tw::Phase::Input, &input);
    rt.SetSceneLoader([](tw::Runtime&, const std::string& name) {
      Log("load " + name);
      return true;
    });
    rt.SetAfterRender([] { Log("after render"); });

    // The world comes before the camera rig in the scene, as a scene file may well put them.
    Part* world = GameObject::Create("World")->AddComponent<Part>("world");
    GameObject::Create("Rig")->AddComponent<Part>("rig", tw::LateOrder::Camera);
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Part>("doomed");
    // Runs in world's update, ahead of doomed's turn because doomed was created last, so
    // "doomed:update" is missing from the expected log. Both calls only make a request here: the
    // destroy and the load show up after "routine:end of frame". The hook holds a raw pointer to
    // doomed, which is good for this one frame.
    world->onUpdate = [&rt, doomed] {
      GameObject::Destroy(doomed);
      rt.LoadScene("Next");
    };
    // Both routines run up to their first co_await here, before the frame, and log nothing yet.
    // Their entries then mark where in the frame each kind of wait resumes.
    world->StartRoutine(WaitFrame());
    world->StartRoutine(WaitEnd());

    rt.Frame(1.0f / 60);
    // clang-format off
    const std::vector<std::string> expected = {
        "input",                                                      // 1
        "physics 1",      "physics 2",                                // 2
        "world:start",    "rig:start",     "doomed:start",            // 3
        "world:update",   "rig:update",    "routine:next frame",      // 4: doomed is going
        "tweens",         "animators",                                // 5
        "rig:late",       "world:late",                               // 6: the camera first
        "render",         "after render",                             // 7: the window presents
        "routine:end of frame",                                       //    before a scene load
        "doomed:disable", "doomed:destroy",                           // 8: what was destroyed,
        "rig:disable",    "rig:destroy",                              //    then the scene load:
        "world:disable",  "world:destroy",                            //    the old scene goes
        "load Next",                                                  //    (last object first)
    };
    // clang-format on
    EXPECT_EQ(log, expected);
    rt.RemoveSystem(&input);
    rt.RemoveSystem(&physics1);
    rt.RemoveSystem(&physics2);
    rt.RemoveSystem(&tweens);
    rt.RemoveSystem(&animators);
    rt.RemoveSystem(&render);
  }
  g_log = nullptr;
}

// The cameras are created between b and c, so the expected order proves two things: the camera
// group moves ahead of the default one, and within each group the order of creation stays.
TEST(FrameOrder, EachLateGroupKeepsCreationOrder) {
  std::vector<std::string> log;
  g_log = &log;
  {
    tw::Runtime rt;
    for (const char* name : {"a", "b"}) GameObject::Create(name)->AddComponent<Part>(name);
    for (const char* name : {"camera 1", "camera 2"})
      GameObject::Create(name)->AddComponent<Part>(name, tw::LateOrder::Camera);
    GameObject::Create("c")->AddComponent<Part>("c");
    rt.Frame(1.0f / 60);
    // The first frame also logs the starts. After clearing, the second frame leaves five updates
    // followed by five late entries.
    log.clear();
    rt.Frame(1.0f / 60);
    // Takes the last five of those ten entries, which are the late ones, one for each part. With
    // fewer than five in the log this iterator range would be invalid.
    const std::vector<std::string> late(log.end() - 5, log.end());
    EXPECT_EQ(late,
              (std::vector<std::string>{"camera 1:late", "camera 2:late", "a:late", "b:late", "c:late"}));
    rt.DestroyAll();
  }
  g_log = nullptr;
}

}  // namespace
