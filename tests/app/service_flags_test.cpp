// The services' options as the command line gives them, in both spellings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace tidewell::app {
namespace {

// Runs a table of command lines through ParseOptions and checks the three service options that
// come out. Parse puts a program name in front and hands over pointers into its own copy of the
// strings, which lives until the call returns. Accepted lines are compared option by option, while
// refused ones only need an error text.
bool Parse(std::vector<std::string> args, Options& out, std::string& error) {
  args.insert(args.begin(), "tidewell");
  std::vector<char*> argv;
  // Pointers are taken after the insert, which can move the strings.
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(ServiceFlags, EachModeInBothSpellingsAndBadValuesRefused) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    tw::AdOutcome ads;
    tw::GameServiceMode service;
    tw::DevicePlatform platform;
  };
  // An option left off the line is expected at Watch, Ok or Desktop.
  const Case cases[] = {
      {{"--ads=reward"}, true, tw::AdOutcome::Reward, tw::GameServiceMode::Ok, tw::DevicePlatform::Desktop},
      {{"--ads", "closed-first"},
       true,
       tw::AdOutcome::ClosedFirst,
       tw::GameServiceMode::Ok,
       tw::DevicePlatform::Desktop},
      {{"--game-service=fail", "--platform", "android"},
       true,
       tw::AdOutcome::Watch,
       tw::GameServiceMode::Fail,
       tw::DevicePlatform::Android},
      {{"--platform=ios", "--game-service", "off", "--ads=off"},
       true,
       tw::AdOutcome::Off,
       tw::GameServiceMode::Off,
       tw::DevicePlatform::Ios},
      {{"--ads=sometimes"}, false, {}, {}, {}},
      {{"--ads="}, false, {}, {}, {}},
      {{"--ads"}, false, {}, {}, {}},
      {{"--headless=yes"}, false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so no value carries over from the previous one.
    Options o;
    std::string error;
    ASSERT_EQ(Parse(c.args, o, error), c.ok) << c.args[0];
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.args[0];
      // The empty braces of a refused case are fillers, so they are not compared.
      continue;
    }
    EXPECT_EQ(o.services.ads, c.ads) << c.args[0];
    EXPECT_EQ(o.services.gameService, c.service) << c.args[0];
    EXPECT_EQ(o.services.platform, c.platform) << c.args[0];
  }
}

}  // namespace
}  // namespace tidewell::app
