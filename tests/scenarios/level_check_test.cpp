// A sample of the level sweep: a few hazards' first templates, plain and mirrored, played by
// the precise bot; each must be passed at least 4 times in 5 (the full sweep is `make level-check`).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/level_check.h"

namespace tidewell::testing {
namespace {

TEST(LevelCheckSample, EverySampledCellIsPassedByThePreciseBot) {
  const std::set<std::string> sample = {"Level_HelloJelly", "Level_HelloTadpole", "Level_HelloStalkup",
                                        "Level_HelloBomb"};
  app::LevelCheckOptions options;
  options.tries = 5;
  options.seed = 3;
  options.only = [&](const app::LevelCheckCell& c) { return sample.count(c.level) > 0 && c.version == 1; };
  const std::vector<app::LevelCheckCell> cells = app::RunLevelCheck(options);
  ASSERT_EQ(cells.size(), 2 * sample.size());
  for (const app::LevelCheckCell& c : cells) {
    EXPECT_TRUE(app::CellPasses(c)) << c.level << " v" << c.version << (c.mirrored ? " mirrored" : "") << ": "
                                    << c.passes << "/" << c.tries;
    EXPECT_EQ(c.tries, 5);
  }
}

}  // namespace
}  // namespace tidewell::testing
