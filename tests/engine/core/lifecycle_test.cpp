// Lifecycle timing of components: creation, enable, first frame, update order, deferred destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using tw::GameObject;

// Set by the fixture's SetUp and nulled in its destructor. Recorder checks it for null before
// writing, while Killer below writes through it directly and so needs the fixture.
std::vector<std::string>* g_log = nullptr;

class Recorder : public tw::Component {
 public:
  explicit Recorder(std::string n) : name(std::move(n)) {}
  void OnCreate() override { Log("create"); }
  void OnEnable() override { Log("enable"); }
  void OnStart() override { Log("start"); }
  void OnUpdate() override { Log("update"); }
  void OnLateUpdate() override { Log("late"); }
  void OnDisable() override { Log("disable"); }
  void OnDestroy() override { Log("destroy"); }
  void Log(const char* what) {
    if (g_log) g_log->push_back(name + ":" + what);
  }
  std::string name;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // The body runs while both members are still alive, so the callbacks from DestroyAll land in a
  // valid log. With the pointer nulled after that, a Recorder called later, while rt itself is
  // destroyed, would write nothing.
  ~LifecycleTest() override {
    rt.DestroyAll();
    g_log = nullptr;
  }
  std::vector<std::string> log;
  // Declared after log and therefore destroyed before it.
  tw::Runtime rt;
};

TEST_F(LifecycleTest, CreateAndEnableAtOnceStartBeforeFirstUpdateLateAfterAllUpdates) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Recorder>("a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>("b");
  // No frame has run yet: create and enable happen inside AddComponent, object by object, while
  // start waits for the frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
  log.clear();
  rt.Frame(1.0f / 60);
  EXPECT_EQ(log,
            (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilSwitchedOn) {
  GameObject* parent = GameObject::Create("p");
  // Switched off before the child exists, so the child is inactive in the hierarchy from birth
  // although its own flag stays on. That is why AddComponent logs nothing for it.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>("c");
  rt.Frame(1.0f / 60);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  // The postponed create and enable run inside SetActive itself, without waiting for a frame.
  EXPECT_EQ(log, (std::vector<std::string>{"c:create", "c:enable"}));
  log.clear();
  rt.Frame(1.0f / 60);
  // Only the first entry matters here, since the same frame goes on to log the update and the late
  // update.
  EXPECT_EQ(log.front(), "c:start");
  log.clear();
  parent->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
  // Switching off the parent leaves the child's own flag alone, and only the combined state
  // changes. The child can thus come back by itself when the parent is switched on again.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
  struct Killer : tw::Component {
    GameObject* victim = nullptr;
    void OnUpdate() override {
      GameObject::Destroy(victim);
      g_log->push_back("killed");
    }
  };
  auto* killer = GameObject::Create("k")->AddComponent<Killer>();  // updates first
  GameObject* v = GameObject::Create("v");
  v->AddComponent<Recorder>("v");
  // Must be set before the first frame, because OnUpdate passes victim on without looking at it.
  killer->victim = v;
  // Once the frame has freed the object, v dangles and must not be followed. The handle can still
  // be asked, and it then reads as empty.
  tw::Ref<GameObject> ref = v;
  log.clear();
  rt.Frame(1.0f / 60);
  // An object being destroyed skips its remaining updates; it is freed after rendering.
  std::vector<std::string> expected{"v:start", "killed", "v:disable", "v:destroy"};
  // "v:start" is there because all starts run before the first update, thus before the kill. After
  // "killed" there is neither "v:update" nor "v:late", only the teardown.
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameObject::Find("v"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentTakesChildrenAndStaleHandlesReadNull) {
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p);
  c->AddComponent<Recorder>("c");
  tw::Ref<GameObject> child = c;
  tw::Ref<Recorder> comp = c->GetComponent<Recorder>();
  GameObject::Destroy(c);  // queued before its parent: both must go without a double free
  GameObject::Destroy(p);
  EXPECT_FALSE(child);  // destruction requested counts as gone
  rt.Frame(1.0f / 60);
  // This getter also returns an object whose destruction is merely requested, so null here shows
  // that the frame really freed it, which the check before the frame could not tell.
  EXPECT_EQ(child.GetEvenIfDestroying(), nullptr);
  EXPECT_EQ(comp.Get(), nullptr);
  EXPECT_EQ(rt.ComponentCount(), 0u);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
  GameObject* a = GameObject::Create("a");
  auto* r = a->AddComponent<Recorder>("a");
  // Switched off after create and enable but before any frame, so the start is still owed. It
  // comes in the first frame after enabling, between the enable and the update.
  r->SetEnabled(false);
  log.clear();
  rt.Frame(1.0f / 60);
  EXPECT_TRUE(log.empty());
  r->SetEnabled(true);
  rt.Frame(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"a:enable", "a:start", "a:update", "a:late"}));
}

TEST(HierarchyTest, FindByRelativeAndRootedPath) {
  tw::Runtime rt;
  GameObject* ui = GameObject::Create("UI");
  GameObject* main = GameObject::Create("Main", ui);
  GameObject* buttons = GameObject::Create("Buttons", main);
  GameObject* target = GameObject::Create("Zuzuvazozu", buttons);
  target->SetActive(false);
  // A leading slash makes the path begin at a root object, whose name is part of it. The target is
  // inactive, so this also shows that Find does not skip such objects.
  EXPECT_EQ(GameObject::Find("/UI/Main/Buttons/Zuzuvazozu"), target);
  // FindChild starts below the object it is called on, so the path leaves out "UI".
  EXPECT_EQ(ui->FindChild("Main/Buttons"), buttons);
  EXPECT_EQ(ui->FindChild("Main/Nope"), nullptr);
  EXPECT_EQ(GameObject::Find("/Nope"), nullptr);
}

TEST(HierarchyTest, ObjectsKeptAcrossScenesSurviveALoad) {
  tw::Runtime rt;
  int loads = 0;
  rt.SetSceneLoader([&](tw::Runtime&, const std::string& name) {
    ++loads;
    GameObject::Create(name + "Root");
    return true;
  });
  // Runs the loader at once, which makes "FirstRoot" and brings loads to 1. The deferred LoadScene
  // below brings it to 2 during the frame.
  rt.LoadSceneNow("First");
  GameObject* service = GameObject::Create("Service");
  // Service is created after the first load and would go with that scene's objects if it were not
  // marked here.
  service->KeepAcrossScenes();
  rt.LoadScene("Second");
  EXPECT_NE(GameObject::Find("FirstRoot"), nullptr);  // deferred to the end of the frame
  rt.Frame(1.0f / 60);
  EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);
  EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("Service"), service);
  EXPECT_EQ(rt.SceneName(), "Second");
  EXPECT_EQ(loads, 2);
}

}  // namespace
