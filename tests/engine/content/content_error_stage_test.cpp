// A content error reaches the caller as a ContentError whatever stage raises it: reading fields,
// linking, the first hooks of a fresh copy, or a routine that builds a copy later.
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

// Reads a record of its own only when created, as the heroine and line parts do.
struct LateReader : tw::Component {
  static int created;
  void OnCreate() override {
    ++created;
    const tw::Prefab& record = tw::Prefab::Get("T/Record");
    record.Instantiate();
  }
};
int LateReader::created = 0;

struct Counter : tw::Component {
  static int created;
  void OnCreate() override { ++created; }
};
int Counter::created = 0;

// Builds a template from a routine, a few frames after it starts.
struct LateSpawner : tw::Component {
  void OnStart() override { StartRoutine(Spawn()); }
  tw::Routine Spawn() {
    co_await tw::NextFrame{};
    tw::Prefab::Get("T/Broken").Instantiate();
  }
};

class ContentErrorStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::ComponentRegistry::Register<LateReader>("LateReader");
    tw::ComponentRegistry::Register<Counter>("Counter");
    tw::ComponentRegistry::Register<LateSpawner>("LateSpawner");
    tw::Content::SetRoot(dir.Path().string());
    LateReader::created = Counter::created = 0;
  }
  void TearDown() override { tw::Content::SetRoot(TIDEWELL_CONTENT_DIR); }
  tidewell::testing::TempDir dir;
  tw::Runtime rt;
};

TEST_F(ContentErrorStageTest, AnErrorInAFreshCopysFirstHookReachesTheCaller) {
  dir.Write("T/Outer.json", R"({"components": [{"type": "LateReader"}, {"type": "Counter"}]})");
  dir.Write("T/Record.json", R"({"components": [{"type": "NoSuchType"}]})");
  try {
    tw::Prefab::Get("T/Outer").Instantiate();
    FAIL() << "no error";
  } catch (const tw::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Record.json"), std::string::npos) << e.what();
    EXPECT_EQ(e.Field(), "components[0].type");
  }
  // The runtime is usable afterwards: a later good copy is created normally.
  dir.Write("T/Good.json", R"({"components": [{"type": "Counter"}]})");
  const int before = Counter::created;
  tw::Prefab::Get("T/Good").Instantiate();
  EXPECT_EQ(Counter::created, before + 1);
}

TEST_F(ContentErrorStageTest, AnErrorWhileBuildingLeavesNoHeldBackHooks) {
  dir.Write("T/Half.json", R"({"components": [{"type": "Counter"}],
    "children": [{"components": [{"type": "Counter", "enabled": 3}]}]})");
  EXPECT_THROW(tw::Prefab::Get("T/Half").Instantiate(), tw::ContentError);
  dir.Write("T/Good.json", R"({"components": [{"type": "Counter"}]})");
  tw::Prefab::Get("T/Good").Instantiate();
  EXPECT_EQ(Counter::created, 1) << "only the good copy was created";
}

TEST_F(ContentErrorStageTest, AnErrorInARoutineReachesTheFrame) {
  dir.Write("T/Spawner.json", R"({"components": [{"type": "LateSpawner"}]})");
  dir.Write("T/Broken.json", R"({"components": [{"type": "Counter", "enabled": "yes"}]})");
  tw::Prefab::Get("T/Spawner").Instantiate();
  bool thrown = false;
  for (int frame = 0; frame < 5 && !thrown; ++frame) {
    try {
      rt.Frame(1.0f / 60);
    } catch (const tw::ContentError& e) {
      thrown = true;
      EXPECT_EQ(e.Field(), "components[0].enabled");
    }
  }
  EXPECT_TRUE(thrown);
}

}  // namespace
