// The desktop game service: delayed answers, sign-in, the record file, damaged files, screens.
#include "engine/platform/desktop_game_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace tw {
namespace {

using tidewell::testing::TempDir;

// Runs the desktop game service on a temporary folder and checks its answers and the JSON record
// it leaves there. The tests supply the time: Update gets a growing clock, and the sign-in
// callback comes only once AnswerDelaySeconds has passed, so a test signs in, steps, then looks.
// Reports count only while signed in, and the record is already on disk when the reporting call
// returns. Later tests build the expected text with nlohmann::json and compare bytes. Text that
// does not parse comes back from ReadJson as a discarded value, not an exception.
nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

struct Fixture {
  // Declared before the service, which takes its path: members are built in this order and
  // destroyed in reverse, so the folder outlives the service.
  TempDir dir;
  DesktopGameService service{dir.Path(), true};
  double now = 0;
  void Run(double seconds) {
    // `now` carries on from call to call, so the service never sees time go back.
    for (double end = now + seconds; now < end - 1e-9;) {
      now += 1.0 / 60.0;
      service.Update(now);
    }
  }
  // True only if the answer came within the delay plus 0.05 s, three frames, and was yes; no
  // answer and a refusal both give false.
  bool SignIn() {
    bool answered = false, result = false;
    service.Authenticate([&](bool ok) { answered = true, result = ok; });
    Run(DesktopGameService::AnswerDelaySeconds + 0.05);
    return answered && result;
  }
};

TEST(DesktopGameService, AnswersComeLaterThroughUpdateNeverInsideTheCall) {
  Fixture f;
  f.service.Start();
  int answers = 0;
  f.service.Authenticate([&](bool) { ++answers; });
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(f.service.IsAuthenticated()) << "signed in with the answer";
  // Stops three frames short of the delay; the 0.1 s after it goes past.
  f.Run(DesktopGameService::AnswerDelaySeconds - 0.05);
  EXPECT_EQ(answers, 0);
  f.Run(0.1);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(f.service.IsAuthenticated());
}

TEST(DesktopGameService, KeepsTheBestScoreAndUnlocksInItsFile) {
  Fixture f;
  f.service.Start();
  ASSERT_TRUE(f.SignIn());
  int failures = 0;
  auto count = [&](bool ok) { failures += ok ? 0 : 1; };
  f.service.ReportScore(120, "board", count);
  // The lower score comes second, so keeping the latest instead of the best would leave 80.
  f.service.ReportScore(80, "board", count);
  f.service.ReportProgress("world2", 100.0, count);
  // Half progress is answered with success but unlocks nothing: the file lists world2 alone.
  f.service.ReportProgress("world3", 50.0, count);
  f.Run(1);
  EXPECT_EQ(failures, 0);
  nlohmann::json doc = ReadJson(f.service.FilePath());
  EXPECT_EQ(doc["format"], "tw-game-service");
  EXPECT_EQ(doc["leaderboards"]["board"], 120);
  EXPECT_EQ(doc["achievements"], nlohmann::json::array({"world2"}));
  EXPECT_FALSE(std::filesystem::exists(f.service.FilePath().string() + ".tmp"));

  // A second service on the same folder knows only what the first one wrote to the file.
  DesktopGameService again(f.dir.Path(), true);
  again.Start();
  EXPECT_EQ(again.Scores().at("board"), 120);
  EXPECT_EQ(again.Unlocked().count("world2"), 1u);
  EXPECT_FALSE(again.IsAuthenticated()) << "every start signs in afresh";
}

TEST(DesktopGameService, SignedOutOrFailingEverythingIsRefused) {
  // Two ways to be signed out: signing in and out again, or being refused at sign-in. From there
  // on both must behave alike.
  for (bool succeed : {true, false}) {
    TempDir dir;
    DesktopGameService service(dir.Path(), succeed);
    service.Start();
    double now = 0;
    auto run = [&] {
      for (int i = 0; i < 60; ++i) service.Update(now += 1.0 / 60.0);
    };
    // Starts as true, so in the failing round only a real refusal can turn it false.
    bool signedIn = true;
    service.Authenticate([&](bool ok) { signedIn = ok; });
    run();
    EXPECT_EQ(signedIn, succeed);
    if (succeed) service.SignOut();
    int refused = 0;
    service.ReportScore(5, "board", [&](bool ok) { refused += ok ? 0 : 1; });
    service.ReportProgress("a", 100, [&](bool ok) { refused += ok ? 0 : 1; });
    service.ShowLeaderboardUI("board");
    service.ShowAchievementsUI();
    run();
    // Refused reports are still answered, each with false.
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(service.ShownScreen(), DesktopGameService::Screen::None);
    // Nothing was accepted, so no record file is made.
    EXPECT_FALSE(std::filesystem::exists(service.FilePath()));
  }
}

TEST(DesktopGameService, ADamagedRecordIsKeptAsideAndStartsEmpty) {
  TempDir dir;
  // The closing brace is missing, so this does not parse.
  dir.Write("game_service.json", "{\"format\": \"tw-game-service\", \"leaderboards\": 3");
  DesktopGameService service(dir.Path(), true);
  service.Start();
  EXPECT_TRUE(service.Scores().empty());
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "game_service.json.damaged-1"));
}

TEST(DesktopGameService, ScreensOpenWhileSignedInAndClose) {
  Fixture f;
  f.service.Start();
  ASSERT_TRUE(f.SignIn());
  f.service.ShowLeaderboardUI("board");
  EXPECT_EQ(f.service.ShownScreen(), DesktopGameService::Screen::Leaderboard);
  EXPECT_EQ(f.service.ShownLeaderboard(), "board");
  // Replaces the leaderboard rather than stacking on it: one CloseScreen then leaves no screen
  // open.
  f.service.ShowAchievementsUI();
  EXPECT_EQ(f.service.ShownScreen(), DesktopGameService::Screen::Achievements);
  f.service.CloseScreen();
  EXPECT_EQ(f.service.ShownScreen(), DesktopGameService::Screen::None);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The record as a JSON document printed with two spaces a level: what the file held before it was
// printed by hand, and what files already on disk hold.
std::string PrintedByTheCodec(const DesktopGameService& service) {
  // The ordered kind keeps keys as inserted; plain nlohmann::json would sort them and put
  // "achievements" first.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  doc["format"] = "tw-game-service";
  doc["formatVersion"] = 1;
  nlohmann::ordered_json boards = nlohmann::ordered_json::object();
  for (const auto& [id, score] : service.Scores()) boards[id] = score;
  doc["leaderboards"] = std::move(boards);
  nlohmann::ordered_json achievements = nlohmann::ordered_json::array();
  for (const std::string& id : service.Unlocked()) achievements.push_back(id);
  doc["achievements"] = std::move(achievements);
  // Invalid UTF-8 becomes U+FFFD instead of throwing, and other non-ASCII text stays unescaped.
  // dump ends without a newline, so one is added.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// A missing file gives an empty string, which never equals the printed record.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DesktopGameService, TheRecordIsPrintedAsTheCodecPrintsItEmptyOrFull) {
  Fixture f;
  f.service.Start();
  ASSERT_TRUE(f.SignIn());
  const auto none = [](bool) {};
  // Text that needs escaping, a byte that is not UTF-8, a negative score and the largest int64_t.
  const std::pair<const char*, int64_t> scores[] = {{"tw_leaderboard_high_score", 40},
                                                    {"a \"quoted\" \\ board\n", -7},
                                                    {"bad \xff id", 9223372036854775807}};
  // Control characters, valid sequences of two and four bytes, and one cut after its first byte.
  const char* achievements[] = {"tw_achievement_world2", "\t tab \x01", "h\xc3\xa9 \xf0\x9f\x90\x99",
                                "cut \xc3"};
  f.service.ReportProgress("tw_achievement_surface", 100.0, none);  // no score yet: an empty board list
  // No Update has run since the report, so the write happened inside the call.
  ASSERT_TRUE(f.service.LastWrite().Ok());
  EXPECT_EQ(Bytes(f.service.FilePath()), PrintedByTheCodec(f.service));
  for (const auto& [board, score] : scores) {
    f.service.ReportScore(score, board, none);
    // Compared after each report, so the commas and line breaks are checked for lists of one, two
    // and three entries.
    EXPECT_EQ(Bytes(f.service.FilePath()), PrintedByTheCodec(f.service)) << board;
  }
  for (const char* id : achievements) {
    f.service.ReportProgress(id, 100.0, none);
    EXPECT_EQ(Bytes(f.service.FilePath()), PrintedByTheCodec(f.service)) << id;
  }
  EXPECT_EQ(f.service.Scores().size(), 3u);
  // The surface achievement reported first and the four from the array.
  EXPECT_EQ(f.service.Unlocked().size(), 5u);
  // And a record with a score and no achievement.
  Fixture g;
  // Its own Fixture means its own folder, so nothing of the record above is loaded.
  g.service.Start();
  ASSERT_TRUE(g.SignIn());
  g.service.ReportScore(5, "board", none);
  EXPECT_EQ(Bytes(g.service.FilePath()), PrintedByTheCodec(g.service));
}

}  // namespace
}  // namespace tw
