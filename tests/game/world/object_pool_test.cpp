// Pools: last returned is lent first, double returns are ignored, pools per template.
#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/world/object_pool.h"
#include "game/world/object_pool_manager.h"
#include "tests/support/temp_dir.h"

namespace {

using tidewell::ObjectPoolManager;

// Lends and returns copies through the pool manager, with the content root pointed at a temporary
// directory that holds two templates, both named Bubble. SetUp writes the templates before any
// test borrows, and the manager lives in a runtime made anew for each test. The tests compare
// addresses of lent game objects, because what counts is which copy comes back. The root is set
// through a static call, so TearDown puts the usual directory back for later tests.
class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::Content::SetRoot(dir.Path().string());
    dir.Write("A/Bubble.json", R"({"name": "Bubble"})");
    dir.Write("B/Bubble.json", R"({"name": "Bubble"})");
    manager = tw::GameObject::Create("Pools")->AddComponent<ObjectPoolManager>();
  }
  void TearDown() override { tw::Content::SetRoot(TIDEWELL_CONTENT_DIR); }
  tidewell::testing::TempDir dir;
  tw::Runtime rt;
  ObjectPoolManager* manager = nullptr;
};

TEST_F(ObjectPoolTest, LastReturnedComesBackFirstAndDoubleReturnIsIgnored) {
  const tw::Prefab* proto = &tw::Prefab::Get("A/Bubble");
  tw::GameObject* a = &manager->BorrowObject(proto)->gameObject();
  tw::GameObject* b = &manager->BorrowObject(proto)->gameObject();
  EXPECT_NE(a, b);
  manager->ReturnObject(a);
  manager->ReturnObject(b);
  manager->ReturnObject(b);  // ignored: its record is gone
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_EQ(b->Parent()->Name(), "Bubble Pool");
  // b went back last, so it is lent first. Had its second return been recorded, the borrow after
  // this one would give b again instead of a.
  tw::GameObject* again = &manager->BorrowObject(proto)->gameObject();
  EXPECT_EQ(again, b);
  EXPECT_TRUE(again->ActiveSelf());
  EXPECT_EQ(&manager->BorrowObject(proto)->gameObject(), a);
}

TEST_F(ObjectPoolTest, TemplatesWithTheSameNameGetTwoPoolsOfTheSameName) {
  // The paths differ but both templates are named Bubble, so pools keyed by name would give a
  // count of 1.
  manager->BorrowObject(&tw::Prefab::Get("A/Bubble"));
  manager->BorrowObject(&tw::Prefab::Get("B/Bubble"));
  EXPECT_EQ(manager->PoolCount(), 2u);
  tw::GameObject& holder = manager->gameObject();
  ASSERT_EQ(holder.ChildCount(), 2u);
  EXPECT_EQ(holder.Child(0)->Name(), "Bubble Pool");
  EXPECT_EQ(holder.Child(1)->Name(), "Bubble Pool");
}

TEST_F(ObjectPoolTest, ANullPrototypeIsRefusedWithoutAPool) {
  EXPECT_EQ(manager->BorrowObject(nullptr), nullptr);
  EXPECT_EQ(manager->PoolCount(), 0u);
  manager->ReturnObject(nullptr);  // ignored
  auto* pool = tw::GameObject::Create("Loose")->AddComponent<tidewell::ObjectPool>();
  EXPECT_THROW(pool->Init(nullptr), std::invalid_argument);
  EXPECT_EQ(pool->BorrowObject(), nullptr) << "a pool without a prototype lends nothing";
}

}  // namespace
