// Required parts: found when present, a content error naming file, object and path when not.
#include <gtest/gtest.h>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/prefab.h"
#include "engine/content/require_child.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/support/temp_dir.h"

namespace {

using tw::GameObject;

// Asks for required children and components on an object built from a template and checks both the
// results and the errors. Before each test the fixture builds a small tree with a Part on the root
// and on a grandchild, and an inactive child between them. Other is attached to nothing, so asking
// for it has to fail. An error carries the template's file, the path of the object asked and what
// was missing; an object created in code has no template, and its error says that instead.
struct Part : tw::Component {};
struct Other : tw::Component {};

class RequireChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::ComponentRegistry::Register<Part>("Part");
    tw::Content::SetRoot(dir.Path().string());
    dir.Write("T/Holder.json", R"({"name": "Holder", "components": [{"type": "Part"}],
      "children": [{"name": "Hole", "active": false, "children": [{"name": "Scale", "components": [{"type": "Part"}]}]}]})");
    // Has to come last: the template is read from the root set above and names Part by its
    // registered name.
    holder = tw::Prefab::Get("T/Holder").Instantiate();
  }
  void TearDown() override { tw::Content::SetRoot(TIDEWELL_CONTENT_DIR); }
  tidewell::testing::TempDir dir;
  tw::Runtime rt;
  GameObject* holder = nullptr;
};

TEST_F(RequireChildTest, FindsPartsInactiveOnesAndTheObjectItself) {
  EXPECT_EQ(&tw::RequireChild(*holder, "Hole"), holder->FindChild("Hole"));
  // Scale is reached through the inactive Hole, so the search must not stop at inactive objects.
  EXPECT_EQ(&tw::RequireChild<Part>(*holder, "Hole/Scale"),
            holder->FindChild("Hole/Scale")->GetComponent<Part>());
  EXPECT_EQ(&tw::RequireComponent<Part>(*holder), holder->GetComponent<Part>());
}

TEST_F(RequireChildTest, AMissingPartNamesTheTemplateTheObjectAndThePath) {
  const struct {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so each case can carry its
    // own call.
    void (*require)(GameObject&);
    const char* message;
  } cases[] = {
      {"no child", [](GameObject& g) { tw::RequireChild(g, "Hole/Scael"); }, "'Hole/Scael'"},
      {"no component", [](GameObject& g) { tw::RequireChild<Other>(g, "Hole"); }, "a Other on 'Hole'"},
      {"none on itself", [](GameObject& g) { tw::RequireComponent<Other>(g); }, "the object itself"},
  };
  for (const auto& c : cases) {
    try {
      // Asking the child instead of the root shows that the reported path includes the parent.
      c.require(*holder->FindChild("Hole"));
      ADD_FAILURE() << c.what;
    } catch (const tw::ContentError& e) {
      EXPECT_NE(e.File().find("T/Holder.json"), std::string::npos) << e.what();
      // For these errors the field holds the object's path in the tree, not a place in the JSON.
      EXPECT_EQ(e.Field(), "Holder/Hole") << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(RequireChildTest, ObjectsMadeInCodeSaySo) {
  GameObject* g = GameObject::Create("Loose");
  try {
    tw::RequireChild(*g, "Any");
    ADD_FAILURE();
  } catch (const tw::ContentError& e) {
    EXPECT_NE(e.File().find("made in code"), std::string::npos) << e.what();
  }
}

}  // namespace
