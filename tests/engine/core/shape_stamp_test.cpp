// Shape and active stamps: what moves them, and that they move up the whole parent chain and no
// further (walks that keep a flat copy of a subtree trust them to notice every change).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using tw::GameObject;

class Probe : public tw::Component {};

// Root > A > A1 > Deep, Root > B, and an unrelated root U.
struct Tree {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* a1 = GameObject::Create("A1", a);
  GameObject* deep = GameObject::Create("Deep", a1);
  GameObject* b = GameObject::Create("B", root);
  GameObject* u = GameObject::Create("U");
  Probe* probe = a1->AddComponent<Probe>();
};

TEST(ShapeStamps, MoveUpThePathOfEveryChangeAndOnlyThere) {
  struct Case {
    const char* what;
    std::function<void(tw::Runtime&, Tree&)> change;
    bool shape;            // root's (and A's) ShapeStamp moves
    bool active;           // root's (and A's) ActiveStamp moves
    bool sibling = false;  // B's ShapeStamp moves too
  };
  const Case cases[] = {
      {"child made", [](tw::Runtime&, Tree& t) { GameObject::Create("New", t.a1); }, true, false},
      {"component added", [](tw::Runtime&, Tree& t) { t.a1->AddComponent<Probe>(); }, true, false},
      {"component destroyed", [](tw::Runtime&, Tree& t) { GameObject::Destroy(t.probe); }, true, false},
      {"object destroyed", [](tw::Runtime&, Tree& t) { GameObject::Destroy(t.a1); }, true, false},
      {"object freed",
       [](tw::Runtime& rt, Tree& t) {
         GameObject::Destroy(t.a1);
         rt.Frame(1.0f / 60);
       },
       true, false},
      {"moved to a sibling", [](tw::Runtime&, Tree& t) { t.a1->SetParent(t.b); }, true, false, true},
      {"moved out to a root", [](tw::Runtime&, Tree& t) { t.a1->SetParent(nullptr); }, true, false},
      {"moved in from a root", [](tw::Runtime&, Tree& t) { t.u->SetParent(t.a1); }, true, false},
      {"switched off", [](tw::Runtime&, Tree& t) { t.a1->SetActive(false); }, false, true},
      {"switched off below", [](tw::Runtime&, Tree& t) { t.deep->SetActive(false); }, false, true},
      {"switched on again",
       [](tw::Runtime&, Tree& t) {
         t.deep->SetActive(false);
         t.deep->SetActive(true);
       },
       false, true},
      {"no change: switched on while on", [](tw::Runtime&, Tree& t) { t.a1->SetActive(true); }, false, false},
      {"no change: component switched off", [](tw::Runtime&, Tree& t) { t.probe->SetEnabled(false); }, false,
       false},
      {"no change: moved in space",
       [](tw::Runtime&, Tree& t) {
         t.a1->transform().SetLocalPosition({3, 4, 0});
       },
       false, false},
  };
  for (const Case& c : cases) {
    tw::Runtime rt;
    Tree t;
    const uint64_t shape[] = {t.root->ShapeStamp(), t.a->ShapeStamp(), t.b->ShapeStamp(), t.u->ShapeStamp()};
    const uint64_t active[] = {t.root->ActiveStamp(), t.a->ActiveStamp(), t.b->ActiveStamp()};
    c.change(rt, t);
    EXPECT_EQ(t.root->ShapeStamp() != shape[0], c.shape) << c.what;
    EXPECT_EQ(t.a->ShapeStamp() != shape[1], c.shape) << c.what;
    EXPECT_EQ(t.b->ShapeStamp() != shape[2], c.sibling) << c.what;
    EXPECT_EQ(t.root->ActiveStamp() != active[0], c.active) << c.what;
    EXPECT_EQ(t.a->ActiveStamp() != active[1], c.active) << c.what;
    EXPECT_EQ(t.b->ActiveStamp(), active[2]) << c.what;
    if (t.u->Parent() == nullptr) {
      EXPECT_EQ(t.u->ShapeStamp(), shape[3]) << c.what;
    }
    rt.DestroyAll();
  }
}

TEST(ShapeStamps, ATreeMarkedForDestructionMovesEveryStampBelowItsTop) {
  // A canvas deep inside a destroyed subtree keeps its own copy: its root must notice too.
  tw::Runtime rt;
  Tree t;
  const uint64_t deep = t.deep->ShapeStamp();
  GameObject::Destroy(t.a);
  EXPECT_NE(t.deep->ShapeStamp(), deep);
  rt.DestroyAll();
}

}  // namespace
