// Start-up: "PreGame" hands over to "Game" with the services in place, however the game is opened.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_host.h"
#include "game/flow/test_manager.h"
#include "game/world/world_manager.h"
#include "tests/support/test_host.h"

namespace {

using tidewell::testing::TestHost;

// Boots a new host for each test and checks the hand-over between the two scenes, the service
// singletons and the test overrides. Boot alone leaves PreGame loaded; the change to Game comes
// with the first step, so the tests step before they expect it.
TEST(StartupTest, PreGameLoadsGameAfterItsFirstFrameAt60Fps) {
  TestHost host;
  host->Boot("PreGame");
  EXPECT_EQ(host->Runtime().SceneName(), "PreGame");
  host->Step();
  EXPECT_EQ(host->Runtime().SceneName(), "Game");
  EXPECT_EQ(host->Runtime().TargetFrameRate(), 60);
  EXPECT_NE(tidewell::SoundManager::Instance(), nullptr);
  EXPECT_NE(tidewell::WorldManager::Instance(), nullptr);
}

TEST(StartupTest, OpeningGameDirectlyPassesThroughPreGameOnce) {
  TestHost host;
  host->Boot("Game");
  host->Step(5);
  EXPECT_EQ(host->Runtime().SceneName(), "Game");
  EXPECT_EQ(host->Runtime().SceneLoadCount(), 3);  // Game, PreGame, Game
  EXPECT_NE(tidewell::SoundManager::Instance(), nullptr);
  // Services are single: loading PreGame again does not duplicate them.
  tidewell::WorldManager* wm = tidewell::WorldManager::Instance();
  host->Runtime().LoadScene("PreGame");
  host->Step(3);
  // Comparing the pointer with the one taken before the reload shows that the first instance
  // survived, which a null check could not.
  EXPECT_EQ(tidewell::WorldManager::Instance(), wm);
}

TEST(StartupTest, TestOverridesAreOffByDefault) {
  TestHost host;
  host->Boot("PreGame");
  auto* tm = tidewell::TestManager::Instance();
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->LevelNr(), -2);
  EXPECT_EQ(tm->NewGamePlus(), 0);
  EXPECT_EQ(tm->Level(), nullptr);
  // The getter reports -2 until this flag is set, then passes on the level number, here 41.
  tm->Values.UseValues = true;
  tm->Values.LevelNr = 41;
  EXPECT_EQ(tm->LevelNr(), 41);
}

}  // namespace
