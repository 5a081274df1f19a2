// The desktop's game service: a local record in "game_service.json" in the data folder (best score
// per leaderboard, unlocked achievements), answers after a short delay, and a listing of both for
// the game to show in place of the service's own screens. Nothing leaves the machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/game_service.h"
#include "engine/save/durable_file.h"
#include "engine/save/save_status.h"

namespace tw {

/// "ok": every call succeeds; "fail": sign-in fails (and so does everything that needs it);
/// "off": the platform has no service at all.
enum class GameServiceMode { Ok, Fail, Off };

std::optional<GameServiceMode> ParseGameServiceMode(std::string_view text);

/// The file, as written:
///   {"format": "tw-game-service", "formatVersion": 1,
///    "leaderboards": {"<id>": <best score>}, "achievements": ["<id>", ...]}
/// Written atomically (temporary file, flush, fsync, rename) after each change. A file that cannot
/// be read as this is kept under "game_service.json.damaged-N" and the record starts empty.
class DesktopGameService final : public GameService {
 public:
  static constexpr std::string_view FileName = "game_service.json";
  static constexpr double AnswerDelaySeconds = 0.25;  ///< real seconds from a call to its answer

  enum class Screen { None, Leaderboard, Achievements };

  /// `succeed` false: the Fail mode.
  DesktopGameService(const std::filesystem::path& dataFolder, bool succeed);

  void Start() override;
  void Authenticate(ServiceAnswer answer) override;
  void SignOut() override { signedIn_ = false; }
  bool IsAuthenticated() const override { return signedIn_; }
  /// Keeps the higher of the stored and the reported score. Fails while signed out.
  void ReportScore(int64_t score, std::string_view leaderboardId, ServiceAnswer answer) override;
  /// Progress of 100 or more unlocks; less is answered and not kept. Fails while signed out.
  void ReportProgress(std::string_view achievementId, double progress, ServiceAnswer answer) override;
  /// Only while signed in.
  void ShowLeaderboardUI(std::string_view leaderboardId) override;
  void ShowAchievementsUI() override;
  void Update(double realSeconds) override;

  /// The screen the game should list now, and closing it (a tap, Escape).
  Screen ShownScreen() const { return screen_; }
  const std::string& ShownLeaderboard() const { return shownBoard_; }
  void CloseScreen() { screen_ = Screen::None; }

  const std::map<std::string, int64_t, std::less<>>& Scores() const { return scores_; }
  const std::set<std::string, std::less<>>& Unlocked() const { return unlocked_; }
  const std::filesystem::path& FilePath() const { return path_; }
  /// The outcome of the latest write of the file; success before the first.
  const SaveStatus& LastWrite() const { return lastWrite_; }

 private:
  struct Pending {
    double due;
    ServiceAnswer answer;
    bool success;
    bool signsIn = false;  // a sign-in takes effect with its answer
  };
  void Answer(ServiceAnswer answer, bool success, bool signsIn = false);
  void Load();
  void Write();

  std::filesystem::path path_;
  DurablePaths write_;  // the names of the record's write, made once
  std::string text_;    // the record as last written; its room is kept
  bool succeed_;
  bool signedIn_ = false;
  double now_ = 0;
  std::vector<Pending> pending_;
  std::map<std::string, int64_t, std::less<>> scores_;
  std::set<std::string, std::less<>> unlocked_;
  Screen screen_ = Screen::None;
  std::string shownBoard_;
  SaveStatus lastWrite_;
};

}  // namespace tw
