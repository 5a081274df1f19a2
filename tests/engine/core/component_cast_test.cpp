// ComponentCast and the GetComponent family answer exactly as dynamic_cast does, however often and
// in whatever order a class is asked about.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using tw::Component;
using tw::ComponentCast;
using tw::GameObject;

// Compares ComponentCast, ComponentKinds and the GetComponent family with dynamic_cast over a
// small tree of classes. Some classes have a second base before or after Component, so a right
// answer needs a moved pointer and not just a matching type. Questions are repeated in rounds, and
// 150 generated classes are sent through the same casts, so that neither repetition nor a large
// number of classes may change an answer. The last tests put such components on objects and follow
// the searches through parents, children, inactive objects and destruction.
struct Pressable {
  virtual ~Pressable() = default;
  int presses = 0;
};
class Shape : public Component {};
class Circle : public Shape {};
class Ring final : public Circle {};
// The interface sits after Component: the cast must move the pointer.
class Button final : public Component, public Pressable {};
class PressableShape : public Shape, public Pressable {};
// Component after another base: the step down from it moves the pointer back.
class LateComponent : public Pressable, public Component {};
class LateLeaf final : public LateComponent {};
class Unrelated final : public Component {};

// Each N is a class of its own, which gives the casts many dynamic types from one definition. They
// are all Shapes and none is a Circle.
template <int N>
class Many final : public Shape {};

// Later rounds repeat questions already answered, so a remembered answer is compared as well as a
// first one. A null entry must come back as null, as dynamic_cast gives it.
template <class T>
void ExpectSameAsDynamicCast(const std::vector<Component*>& all) {
  for (int round = 0; round < 3; ++round)
    for (Component* c : all) EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << "round " << round;
}

// Makes one object for each number, in order: 0, 1, 2 give Many<0>, Many<1>, Many<2>.
template <int... N>
std::vector<std::unique_ptr<Component>> MakeMany(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<Component>> out;
  (out.push_back(std::make_unique<Many<N>>()), ...);
  return out;
}

TEST(ComponentCast, AnswersAsDynamicCastForEveryTargetAndClass) {
  Shape shape;
  Circle circle;
  Ring ring;
  Button button;
  PressableShape pressableShape;
  Unrelated unrelated;
  LateComponent late;
  LateLeaf lateLeaf;
  std::vector<Component*> all = {&shape,     &circle, &ring,     &button, &pressableShape,
                                 &unrelated, &late,   &lateLeaf, nullptr};
  ExpectSameAsDynamicCast<Shape>(all);
  ExpectSameAsDynamicCast<Circle>(all);
  ExpectSameAsDynamicCast<Ring>(all);
  ExpectSameAsDynamicCast<Button>(all);
  ExpectSameAsDynamicCast<Pressable>(all);
  ExpectSameAsDynamicCast<PressableShape>(all);
  ExpectSameAsDynamicCast<Unrelated>(all);
  ExpectSameAsDynamicCast<Component>(all);
  ExpectSameAsDynamicCast<LateComponent>(all);
  ExpectSameAsDynamicCast<LateLeaf>(all);
  ASSERT_NE(ComponentCast<LateComponent>(&lateLeaf), nullptr);
  // Compared as typed pointers, both sides would be converted to the common base and come out
  // equal. As void pointers the addresses themselves are compared, which shows that the cast moved
  // the pointer.
  EXPECT_NE(static_cast<void*>(ComponentCast<LateComponent>(&lateLeaf)),
            static_cast<void*>(static_cast<Component*>(&lateLeaf)));
  ASSERT_NE(ComponentCast<Pressable>(&button), nullptr);
  EXPECT_NE(static_cast<void*>(ComponentCast<Pressable>(&button)), static_cast<void*>(&button));
}

TEST(ComponentKinds, EachBitAnswersAsDynamicCast) {
  Shape shape;
  Circle circle;
  Ring ring;
  Button button;
  LateLeaf lateLeaf;
  Unrelated unrelated;
  using Kinds = tw::ComponentKinds<Circle, Pressable, LateComponent, Ring>;
  // Bits follow the place in the type list: Circle, the first, has 1 and Ring, the fourth, has 1
  // << 3 = 8.
  static_assert(Kinds::Bit<Circle>() == 1 && Kinds::Bit<Ring>() == 8);
  for (int round = 0; round < 3; ++round)
    for (Component* c : std::vector<Component*>{&shape, &circle, &ring, &button, &lateLeaf, &unrelated}) {
      // One byte holds the answers for all four types. A Ring is also a Circle, so it gives 8 | 1
      // = 9.
      const uint8_t k = Kinds::Of(c);
      EXPECT_EQ((k & Kinds::Bit<Circle>()) != 0, dynamic_cast<Circle*>(c) != nullptr);
      EXPECT_EQ((k & Kinds::Bit<Pressable>()) != 0, dynamic_cast<Pressable*>(c) != nullptr);
      EXPECT_EQ((k & Kinds::Bit<LateComponent>()) != 0, dynamic_cast<LateComponent*>(c) != nullptr);
      EXPECT_EQ((k & Kinds::Bit<Ring>()) != 0, dynamic_cast<Ring*>(c) != nullptr);
    }
  auto many = MakeMany(std::make_integer_sequence<int, 150>{});
  using ShapeOrCircle = tw::ComponentKinds<Shape, Circle>;
  // Equality also rules out a stray Circle bit, which a test of the Shape bit alone would miss.
  for (auto& c : many) EXPECT_EQ(ShapeOrCircle::Of(c.get()), ShapeOrCircle::Bit<Shape>());
}

TEST(ComponentCast, MoreClassesThanItRemembersStillAnswerRightly) {
  auto many = MakeMany(std::make_integer_sequence<int, 150>{});
  std::vector<Component*> all;
  for (auto& c : many) all.push_back(c.get());
  Circle circle;
  // Placed after 150 other classes, so the one object that is a Circle is asked about last in each
  // round.
  all.push_back(&circle);
  ExpectSameAsDynamicCast<Circle>(all);
  ExpectSameAsDynamicCast<Shape>(all);
  ExpectSameAsDynamicCast<Many<7>>(all);
}

class GetComponentTest : public ::testing::Test {
 protected:
  // Runs before the member rt is destroyed, so the objects go while the runtime is still whole.
  ~GetComponentTest() override { rt.DestroyAll(); }
  tw::Runtime rt;
};

TEST_F(GetComponentTest, FindsDerivedClassesAndSkipsComponentsBeingDestroyed) {
  GameObject* g = GameObject::Create("g");
  g->AddComponent<Unrelated>();
  auto* ring = g->AddComponent<Ring>();
  auto* circle = g->AddComponent<Circle>();
  auto* button = g->AddComponent<Button>();
  for (int round = 0; round < 2; ++round) {
    // The ring was added before the circle, and the first match wins, derived classes included.
    EXPECT_EQ(g->GetComponent<Shape>(), ring);
    EXPECT_EQ(g->GetComponent<Circle>(), ring);
    EXPECT_EQ(g->GetComponent<Pressable>(), static_cast<Pressable*>(button));
    EXPECT_EQ(g->GetComponent<PressableShape>(), nullptr);
  }
  // Searches skip the ring from this call on, before any frame has run.
  GameObject::Destroy(ring);
  EXPECT_EQ(g->GetComponent<Shape>(), circle);
  EXPECT_EQ(g->GetComponent<Ring>(), nullptr);
  EXPECT_EQ(g->GetComponentsInChildren<Shape>(), std::vector<Shape*>{circle});
  rt.Frame(1.0f / 60);
  EXPECT_EQ(g->GetComponent<Circle>(), circle);
  // Four components were added; after the frame the ring is gone and the other three remain.
  EXPECT_EQ(g->Components().size(), 3u);
}

TEST_F(GetComponentTest, InParentAndInChildrenSearchInTheirOrder) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  auto* rootCircle = root->AddComponent<Circle>();
  auto* leafRing = leaf->AddComponent<Ring>();
  // The search upwards begins at the object itself, so the leaf's own ring comes before the root's
  // circle.
  EXPECT_EQ(leaf->GetComponentInParent<Circle>(), leafRing);
  EXPECT_EQ(mid->GetComponentInParent<Circle>(), rootCircle);
  EXPECT_EQ(mid->GetComponentInChildren<Shape>(), leafRing);
  EXPECT_EQ(root->GetComponentInChildren<Shape>(), rootCircle);
  leaf->SetActive(false);
  // The search downwards passes over inactive objects unless it is given true.
  EXPECT_EQ(mid->GetComponentInChildren<Shape>(), nullptr);
  EXPECT_EQ(mid->GetComponentInChildren<Shape>(true), leafRing);
}

}  // namespace
