// The pause broadcaster's subscriptions: order, repeats, removal during a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/util/manual_pause.h"
#include "tests/support/test_host.h"

namespace tidewell::testing {
namespace {

using orvel::utility::ManualPause;

// Follows one broadcaster through pausing without listeners, a repeated key, a handler that leaves
// during a message and removal of an unknown key. Addresses of locals serve as keys, and each
// handler logs what it hears.
TEST(ManualPauseTest, HandlersAreSubscriptionsThatIgnoreRepeatsAndAbsentRemovals) {
  TestHost host;
  ManualPause& pause = *tw::GameObject::Create("ManualPause")->AddComponent<ManualPause>();
  pause.Pause("nobody listens");
  std::vector<std::string> heard;
  int a = 0, b = 0;
  pause.AddHandler(&a, [&](bool p, std::string_view r) {
    heard.push_back("a" + std::string(p ? "+" : "-") + std::string(r));
  });
  // The key is already taken, so the first handler stays and "a again" is never logged.
  pause.AddHandler(&a, [&](bool, std::string_view) { heard.push_back("a again"); });
  pause.AddHandler(&b, [&](bool p, std::string_view) {
    heard.push_back(p ? "b+" : "b-");
    pause.RemoveHandler(&b);
  });
  pause.RemoveHandler(&heard);
  pause.Pause("ad");
  pause.Resume();
  // Pause reaches a, then b, which removes itself; Resume then reaches a alone, with an empty
  // reason.
  EXPECT_EQ(heard, (std::vector<std::string>{"a+ad", "b+", "a-"}));
  EXPECT_TRUE(pause.HasHandler(&a));
  EXPECT_FALSE(pause.HasHandler(&b));
}

}  // namespace
}  // namespace tidewell::testing
