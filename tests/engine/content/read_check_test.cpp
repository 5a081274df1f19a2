// Content keys that nothing reads fail loudly, and Check validates a template without playing it.
#include <gtest/gtest.h>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/content/read_check.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/support/temp_dir.h"

namespace {

using tw::GameObject;

// Checks that a template, scene or data file with a key nothing reads is refused by name, and that
// a template can be validated without coming to life. The component registered here reads plain
// values, links, a nested object and a list, so stray keys can be tried inside nested values too.
// Its creation hook adds to this global, which the fixture sets back to zero before each test; a
// count still at zero shows that no hook ran.
int g_created = 0;

struct Reader : tw::Component {
  float speed = 1;
  float lo = 0;
  GameObject* tip = nullptr;
  tw::Ref<GameObject> far;
  void ReadFields(const tw::Fields& f) override {
    f.Read("speed", speed);
    f.Read("tip", tip);
    f.Read("far", far);
    // Templates here often leave out "range" and "steps"; reading them must then do nothing rather
    // than fail.
    f.Object("range").Read("lo", lo);
    size_t n = f.Count("steps");
    // The range and each step write the same field, so the last step read decides its value.
    for (size_t i = 0; i < n; ++i) f.At("steps", i).Read("lo", lo);
  }
  void OnCreate() override { ++g_created; }
};

class ReadCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::ComponentRegistry::Register<Reader>("Reader");
    tw::Content::SetRoot(dir.Path().string());
    g_created = 0;
  }
  void TearDown() override { tw::Content::SetRoot(TIDEWELL_CONTENT_DIR); }
  tidewell::testing::TempDir dir;
  tw::Runtime rt;
};

TEST_F(ReadCheckTest, AKeyNothingReadsNamesFileOwnerAndKey) {
  const struct {
    const char* body;
    // The path starts at the object that holds the key, so a stray key on a child is plain "actve"
    // without "children[0]". A key in an override starts with "set" and the component's type.
    const char* field;
    const char* owner;  // expected in the message, "" for an object node
  } cases[] = {
      {R"({"components": [{"type": "Reader", "sped": 2}]})", "components[0].sped", "component 'Reader'"},
      {R"({"components": [{"type": "Reader", "range": {"lo": 1, "hi": 2}}]})", "components[0].range.hi",
       "component 'Reader'"},
      {R"({"components": [{"type": "Reader", "steps": [{"lo": 1}, {"low": 2}]}]})",
       "components[0].steps[1].low", "component 'Reader'"},
      {R"({"name": "A", "postion": [1, 2]})", "postion", ""},
      {R"({"children": [{"name": "B", "actve": false}]})", "actve", ""},
      {R"({"children": [{"prefab": "T/Inner", "set": {"Reader": {"speeed": 3}}}]})", "set.Reader.speeed",
       "component 'Reader'"},
  };
  // The nested template is sound by itself, so the error in the last case can come only from the
  // override and must name the outer file.
  dir.Write("T/Inner.json", R"({"components": [{"type": "Reader"}]})");
  int n = 0;
  for (const auto& c : cases) {
    std::string path = "Bad/Case" + std::to_string(n++);
    dir.Write(path + ".json", c.body);
    try {
      tw::Prefab::Get(path).Instantiate();
      ADD_FAILURE() << "no error for " << c.body;
    } catch (const tw::ContentError& e) {
      EXPECT_NE(e.File().find(path + ".json"), std::string::npos) << e.what();
      EXPECT_EQ(e.Field(), c.field) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.owner), std::string::npos) << e.what();
    }
  }
}

TEST_F(ReadCheckTest, AboutIsACommentAnywhereAndEveryReadKeyPasses) {
  dir.Write("T/Fine.json", R"({"about": "x", "name": "Fine", "position": [0, 1], "active": true,
    "components": [{"about": "y", "type": "Reader", "enabled": true, "speed": 2, "tip": "Tip",
                    "range": {"about": "z", "lo": 1}, "steps": [{"lo": 2}]}],
    "children": [{"about": "w", "name": "Tip"}]})");
  GameObject* g = tw::Prefab::Get("T/Fine").Instantiate();
  // The range gives 1 and the single step then gives 2, so 2 shows that the list was read as well.
  EXPECT_FLOAT_EQ(g->GetComponent<Reader>()->lo, 2);
}

TEST_F(ReadCheckTest, ScenesAndWholeDataFilesAreCheckedToo) {
  // The stray key is "object" beside the correct "objects"; it is refused even though its list is
  // empty.
  dir.Write("Scenes/S.json", R"({"objects": [{"name": "A"}], "object": []})");
  EXPECT_THROW(tw::Prefab::BuildScene("Scenes/S"), tw::ContentError);

  dir.Write("Data/D.json", R"({"size": 1, "colour": "#FFFFFF"})");
  int size = 0;
  try {
    // The callback reads only "size". Unread keys are reported after it has run, which is why size
    // is already 1 although the call throws.
    tw::ReadWholeFile(tw::Content::Json("Data/D"), tw::Content::FileOf("Data/D"),
                      [&](const tw::Fields& f) { f.Read("size", size); });
    ADD_FAILURE() << "the unread colour passed";
  } catch (const tw::ContentError& e) {
    EXPECT_EQ(e.Field(), "colour");
  }
  EXPECT_EQ(size, 1);
}

TEST_F(ReadCheckTest, CheckValidatesWithoutPlaying) {
  dir.Write("T/Good.json",
            R"({"name": "Good", "components": [{"type": "Reader", "tip": "Tip", "far": "/Elsewhere"}],
    "children": [{"name": "Tip", "components": [{"type": "Reader"}]}]})");
  // Counted beforehand, so that an object left behind by the check shows up as a difference.
  const size_t roots = rt.SceneRoots().size();
  // Nothing called Elsewhere is created in this test, yet the check must pass.
  tw::Prefab::Get("T/Good").Check();  // a link into the scene is left to play
  EXPECT_EQ(g_created, 0);
  // Creation merely put off until the next frame would show up here, so the count is looked at
  // again afterwards.
  rt.Frame(1.0f / 60);
  EXPECT_EQ(g_created, 0);
  EXPECT_EQ(rt.SceneRoots().size(), roots);
  EXPECT_EQ(rt.ComponentCount(), 0u);

  // This path points inside the template, so unlike a link into the scene it is resolved during
  // the check and fails.
  dir.Write("T/BadLink.json",
            R"({"components": [{"type": "Reader", "tip": "Nope"}], "children": [{"name": "A"}]})");
  EXPECT_THROW(tw::Prefab::Get("T/BadLink").Check(), tw::ContentError);
  // The wrong type sits in a child's component, so the check has to go down into children to find
  // it.
  dir.Write("T/BadType.json", R"({"children": [{"components": [{"type": "Reader", "speed": "fast"}]}]})");
  EXPECT_THROW(tw::Prefab::Get("T/BadType").Check(), tw::ContentError);
  rt.Frame(1.0f / 60);
  EXPECT_EQ(g_created, 0);  // a failed check leaves nothing that comes to life
  EXPECT_EQ(rt.ComponentCount(), 0u);
}

}  // namespace
