// Templates: building, links, nested copies with overrides, and errors that name file and field.
#include <gtest/gtest.h>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/support/temp_dir.h"

namespace {

using tw::GameObject;

// Writes small JSON templates into a temporary content root, instantiates them and compares the
// resulting objects with the text. The component registered as "Probe" reads a number, a colour
// and two kinds of link, and its creation hook notes whether a link was already set, which makes
// the order of linking and creation visible. The fixture registers it and sets the root before
// each test, then puts the usual root back, because that setting outlives the fixture. Broken
// templates must fail with an error that carries the file and the field path.
struct Probe : tw::Component {
  float speed = 1;
  tw::Color tint;
  tw::Ref<GameObject> target;
  Probe* buddy = nullptr;
  bool targetLinkedAtCreate = false;
  void ReadFields(const tw::Fields& f) override {
    f.Read("speed", speed);
    f.Read("tint", tint);
    f.Read("target", target);
    f.Read("buddy", buddy);
  }
  void OnCreate() override { targetLinkedAtCreate = static_cast<bool>(target); }
};

class PrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::ComponentRegistry::Register<Probe>("Probe");
    tw::Content::SetRoot(dir.Path().string());
  }
  void TearDown() override { tw::Content::SetRoot(TIDEWELL_CONTENT_DIR); }
  tidewell::testing::TempDir dir;
  tw::Runtime rt;
};

TEST_F(PrefabTest, BuildsTreeLinksReferencesBeforeCreation) {
  dir.Write("T/Thing.json", R"({"name": "Thing", "position": [1, 2],
    "components": [{"type": "Probe", "speed": 3.5, "tint": "#FF000080", "target": "Hole/Scale", "buddy": "Hole"}],
    "children": [{"name": "Hole", "components": [{"type": "Probe"}],
                  "children": [{"name": "Scale", "active": false}]}]})");
  GameObject* g = tw::Prefab::Get("T/Thing").Instantiate();
  auto* p = g->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(p->speed, 3.5f);
  // The last two hex digits are the alpha: 0x80 is 128 out of 255.
  EXPECT_NEAR(p->tint.a, 128.0f / 255, 1e-6f);
  EXPECT_EQ(p->target.Get(), g->FindChild("Hole/Scale"));
  // The field names an object by path, but what arrives is the Probe on that object.
  EXPECT_EQ(p->buddy, g->FindChild("Hole")->GetComponent<Probe>());
  // Links are set before creation hooks run, so a component can use them in OnCreate.
  EXPECT_TRUE(p->targetLinkedAtCreate);
  EXPECT_FALSE(g->FindChild("Hole/Scale")->ActiveSelf());
  EXPECT_FLOAT_EQ(g->transform().Position().y, 2);
}

TEST_F(PrefabTest, NestedTemplateTakesOverridesAndLinksStayInTheirFile) {
  dir.Write("T/Inner.json",
            R"({"name": "Inner", "components": [{"type": "Probe", "speed": 2, "target": "Tip"}],
    "children": [{"name": "Tip"}]})");
  dir.Write("T/Outer.json", R"({"name": "Outer", "children": [
    {"prefab": "T/Inner", "name": "Left", "position": [-1, 0], "set": {"Probe": {"speed": 9}}}]})");
  GameObject* g = tw::Prefab::Get("T/Outer").Instantiate();
  GameObject* left = g->FindChild("Left");
  ASSERT_NE(left, nullptr);
  auto* p = left->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(p->speed, 9);
  // "Tip" was written in the inner file, so it is looked up from the nested copy's own root, even
  // though that copy is now called Left.
  EXPECT_EQ(p->target.Get(), left->FindChild("Tip"));
}

TEST_F(PrefabTest, BrokenFilesNameTheFileAndTheField) {
  const struct {
    const char* body;
    // The last body is cut off before its JSON closes, so parsing fails and there is no field to
    // name.
    const char* field;
  } cases[] = {
      {R"({"components": [{"type": "Probe", "speed": "fast"}]})", "components[0].speed"},
      {R"({"components": [{"type": "Nope"}]})", "components[0].type"},
      {R"({"components": [{"type": "Probe", "target": "Missing/Child"}]})", "components[0].target"},
      {R"({"components": [{"type": "Probe", "tint": [1, 2]}]})", "components[0].tint"},
      {R"({"components": [ {"type": "Probe", )", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A path of its own for each body keeps a case from meeting content already read under the
    // same name.
    std::string path = "Bad/Case" + std::to_string(n++);
    dir.Write(path + ".json", c.body);
    try {
      tw::Prefab::Get(path).Instantiate();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const tw::ContentError& e) {
      EXPECT_NE(e.File().find(path + ".json"), std::string::npos) << e.what();
      EXPECT_EQ(e.Field(), c.field) << e.what();
    }
  }
}

}  // namespace
