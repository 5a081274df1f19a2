// Colliders read from template fields: values, defaults, and broken files that must fail loudly.
#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/physics/physics_components.h"
#include "physics_test_scene.h"

namespace {

using physics_test::PhysicsScene;
using tw::Vec2;

using PhysicsFields = PhysicsScene;

// Builds colliders from JSON text and checks what they read, what they keep when a field is
// missing, and which error a bad field raises. The reading tests go through ReadInto, which parses
// the text, adds a T to a new object and hands it the fields under the name Prefabs/Test, the name
// the error test expects back. The last test only asks the registry to create each component by
// name.
template <class T>
T* ReadInto(const char* text) {
  static nlohmann::json node;  // Fields keeps a pointer to it while reading
  // The text must be valid JSON even in the broken cases: a syntax error throws nlohmann's own
  // exception here, which the catch for ContentError would not take.
  node = nlohmann::json::parse(text);
  auto* c = tw::GameObject::Create("Obj")->AddComponent<T>();
  c->ReadFields(tw::Fields(&node, "Prefabs/Test"));
  return c;
}

TEST_F(PhysicsFields, ReadsEveryFieldAndKeepsDefaultsForMissingOnes) {
  auto* circle = ReadInto<tw::CircleCollider>(R"({"radius": 0.25, "isTrigger": true, "offset": [1, 2]})");
  EXPECT_FLOAT_EQ(circle->Radius(), 0.25f);
  EXPECT_TRUE(circle->IsTrigger());
  EXPECT_EQ(circle->Offset(), (Vec2{1, 2}));

  auto* box = ReadInto<tw::BoxCollider>(R"({"size": [3, 0.5], "angle": 15})");
  EXPECT_EQ(box->Size(), (Vec2{3, 0.5f}));
  EXPECT_FLOAT_EQ(box->Angle(), 15);
  EXPECT_FALSE(box->IsTrigger());
  EXPECT_EQ(box->Offset(), (Vec2{0, 0}));

  auto* edge = ReadInto<tw::EdgeCollider>(R"({"points": [[-1, 0], [0, 0.5], [1, 0]]})");
  ASSERT_EQ(edge->PointCount(), 3u);
  EXPECT_EQ(edge->Points()[1], (Vec2{0, 0.5f}));

  auto* plain = ReadInto<tw::EdgeCollider>("{}");
  EXPECT_EQ(plain->PointCount(), 2u);
  EXPECT_FLOAT_EQ(ReadInto<tw::CircleCollider>("{}")->Radius(), 0.5f);

  // Read fields take effect at the next step.
  auto* mover = Circle("Mover", {50, 0.9f}, 0.5f, false, true);
  auto* rec = Record(mover);
  // The offset puts the edge at y = 0.5, from x = 49 to 51. The mover's circle reaches down to 0.9
  // - 0.5 = 0.4, so they overlap by 0.1, far from the colliders read above, which are also named
  // Obj.
  ReadInto<tw::EdgeCollider>(R"({"points": [[-1, 0], [1, 0]], "offset": [50, 0.5]})");
  Step();
  EXPECT_EQ(rec->Summary(), "CollisionEnter:Obj");
}

TEST_F(PhysicsFields, BrokenFieldsNameTheFileAndField) {
  struct Case {
    const char* type;
    const char* json;
    const char* field;
  };
  const Case cases[] = {
      {"circle", R"({"radius": -1})", "radius"},
      {"circle", R"({"radius": "big"})", "radius"},
      {"circle", R"({"isTrigger": 1})", "isTrigger"},
      {"circle", R"({"offset": [1]})", "offset"},
      {"box", R"({"size": [1, -2]})", "size"},
      {"box", R"({"angle": "up"})", "angle"},
      {"edge", R"({"points": [[0, 0]]})", "points"},
      {"edge", R"({"points": [[0, 0], [1]]})", "points"},
      {"edge", R"({"points": [[0, 0], ["a", 1]]})", "points"},
      {"edge", R"({"points": {"x": 1}})", "points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      std::string t = c.type;
      if (t == "circle") ReadInto<tw::CircleCollider>(c.json);
      if (t == "box") ReadInto<tw::BoxCollider>(c.json);
      if (t == "edge") ReadInto<tw::EdgeCollider>(c.json);
      // Reached only when nothing threw, so a case whose type matches none of the three names
      // fails here too.
      ADD_FAILURE() << "no error";
    } catch (const tw::ContentError& e) {
      EXPECT_EQ(e.File(), "Prefabs/Test");
      EXPECT_EQ(e.Field(), c.field);
    }
  }
}

TEST(PhysicsComponents, TemplatesCanNameEveryPhysicsComponent) {
  tw::RegisterPhysicsComponents();
  tw::RegisterPhysicsComponents();  // twice is harmless
  // dynamic_cast gives null for a null pointer as well as for another type, so one check covers
  // both a missing name and a wrong component.
  EXPECT_NE(dynamic_cast<tw::CircleCollider*>(tw::ComponentRegistry::Create("CircleCollider").get()),
            nullptr);
  EXPECT_NE(dynamic_cast<tw::BoxCollider*>(tw::ComponentRegistry::Create("BoxCollider").get()), nullptr);
  EXPECT_NE(dynamic_cast<tw::EdgeCollider*>(tw::ComponentRegistry::Create("EdgeCollider").get()), nullptr);
  EXPECT_NE(dynamic_cast<tw::Rigidbody*>(tw::ComponentRegistry::Create("Rigidbody").get()), nullptr);
}

}  // namespace
