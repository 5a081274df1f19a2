// The desktop service's record, its file and its delayed answers.
#include "engine/platform/desktop_game_service.h"

#include <sys/stat.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/save/durable_file.h"
#include "engine/save/tag_text.h"

namespace tw {
namespace {

// Answers game service calls from a record kept on disk. Start loads the file into `scores_` and
// `unlocked_`; reports made while signed in change those and rewrite the whole file through Write.
// Calls that take a callback go through Answer, which puts them in `pending_` with a due time, and
// Update calls back once that time is reached. The clock `now_` moves only in Update, so a delay
// counts from the latest frame.
constexpr std::string_view Format = "tw-game-service";
constexpr std::size_t MaxFileBytes = 1 << 20;

}  // namespace

std::optional<GameServiceMode> ParseGameServiceMode(std::string_view text) {
  if (text == "ok") return GameServiceMode::Ok;
  if (text == "fail") return GameServiceMode::Fail;
  if (text == "off") return GameServiceMode::Off;
  return std::nullopt;
}

DesktopGameService::DesktopGameService(const std::filesystem::path& dataFolder, bool succeed)
    : path_(dataFolder / FileName), write_(DurablePaths::For(path_)), succeed_(succeed) {
  pending_.reserve(16);
}

void DesktopGameService::Start() { Load(); }

void DesktopGameService::Answer(ServiceAnswer answer, bool success, bool signsIn) {
  // A call made after an Update at 10.0 is due at 10.25 and is answered by the first Update at or
  // past that time.
  pending_.push_back({now_ + AnswerDelaySeconds, std::move(answer), success, signsIn});
}

void DesktopGameService::Authenticate(ServiceAnswer answer) { Answer(std::move(answer), succeed_, true); }

void DesktopGameService::ReportScore(int64_t score, std::string_view leaderboardId, ServiceAnswer answer) {
  if (!signedIn_ || leaderboardId.empty()) {
    Answer(std::move(answer), false);
    return;
  }
  auto it = scores_.find(leaderboardId);
  // An equal or lower score changes nothing and writes nothing: with 500 stored, a report of 400
  // leaves 500.
  if (it == scores_.end() || it->second < score) {
    if (it != scores_.end())
      it->second = score;
    else
      scores_.emplace(std::string(leaderboardId), score);
    Write();
  }
  // When this call wrote nothing, the status is that of the latest earlier write, so after a
  // failed write even an unchanged score is answered as failed.
  Answer(std::move(answer), lastWrite_.Ok());
}

void DesktopGameService::ReportProgress(std::string_view achievementId, double progress,
                                        ServiceAnswer answer) {
  if (!signedIn_ || achievementId.empty()) {
    Answer(std::move(answer), false);
    return;
  }
  // An achievement already unlocked is not written again.
  if (progress >= 100.0 && unlocked_.find(achievementId) == unlocked_.end()) {
    unlocked_.emplace(achievementId);
    Write();
  }
  Answer(std::move(answer), lastWrite_.Ok());
}

void DesktopGameService::ShowLeaderboardUI(std::string_view leaderboardId) {
  if (!signedIn_) return;
  shownBoard_ = leaderboardId;
  screen_ = Screen::Leaderboard;
}

void DesktopGameService::ShowAchievementsUI() {
  if (signedIn_) screen_ = Screen::Achievements;
}

void DesktopGameService::Update(double realSeconds) {
  now_ = realSeconds;
  // An answer may ask again; what it asks is answered on a later frame at the earliest.
  for (std::size_t i = 0; i < pending_.size();) {
    if (pending_[i].due > now_) {
      ++i;
      continue;
    }
    // Moved out and erased before the callback runs, because the callback may add to `pending_`
    // and so move its storage. `i` stays where it is, as the next entry has slid into its place.
    Pending due = std::move(pending_[i]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    // Set before the callback, so that the callback can already report scores.
    if (due.signsIn && due.success) signedIn_ = true;
    if (due.answer) due.answer(due.success);
  }
}

void DesktopGameService::Load() {
  scores_.clear();
  unlocked_.clear();
  std::string text;
  // Any result but Ok leaves the record empty and the file where it is; only text that was read
  // but does not fit the format is set aside below.
  if (ReadWholeFile(path_, text, MaxFileBytes) != ReadFileResult::Ok) return;
  const nlohmann::json doc =
      nlohmann::json::parse(std::string_view(text), nullptr, /*allow_exceptions=*/false);
  // Text that is not JSON parses to a discarded value, which is no object, and so counts as
  // damaged.
  bool good = doc.is_object() && doc.value("format", "") == Format;
  if (good) {
    const auto boards = doc.find("leaderboards");
    const auto achievements = doc.find("achievements");
    good =
        boards != doc.end() && boards->is_object() && achievements != doc.end() && achievements->is_array();
    if (good) {
      // Entries of the wrong type are skipped one by one without the file counting as damaged; the
      // next Write leaves them out.
      for (const auto& [id, score] : boards->items())
        if (score.is_number_integer()) scores_[id] = score.get<int64_t>();
      for (const auto& id : *achievements)
        if (id.is_string()) unlocked_.insert(id.get<std::string>());
    }
  }
  // A damaged record is kept aside rather than written over by the next change.
  if (!good) (void)PreserveUnderNewName(path_, ".damaged-", /*removeOriginal=*/true);
}

// Printed by hand into a kept buffer, as a JSON document printed with two spaces a level would be.
void DesktopGameService::Write() {
  std::string& t = text_;
  t.clear();
  t += "{\n  \"format\": ";
  tag_text::AppendQuotedAnyway(t, Format);
  t += ",\n  \"formatVersion\": 1,\n  \"leaderboards\": ";
  if (scores_.empty()) t += "{}";
  bool first = true;
  // The map and the set iterate in key order, so the same record gives the same text.
  for (const auto& [id, score] : scores_) {
    // The first entry opens the bracket and later ones put a comma before themselves, so none
    // trails after the last.
    t += first ? "{\n    " : ",\n    ";
    first = false;
    tag_text::AppendQuotedAnyway(t, id);
    t += ": ";
    // An int64_t needs at most 20 characters, 19 digits and a sign, so the conversion cannot run
    // out of room.
    char digits[24];
    t.append(digits, std::to_chars(digits, digits + sizeof digits, score).ptr);
  }
  if (!scores_.empty()) t += "\n  }";
  t += ",\n  \"achievements\": ";
  if (unlocked_.empty()) t += "[]";
  first = true;
  for (const std::string& id : unlocked_) {
    t += first ? "[\n    " : ",\n    ";
    first = false;
    tag_text::AppendQuotedAnyway(t, id);
  }
  if (!unlocked_.empty()) t += "\n  ]";
  t += "\n}\n";
  struct stat info {};
  // Checked at each write, as the folder may have gone since the last one. An error in making it
  // is dropped here; the outcome kept is that of the file write.
  if (::stat(write_.folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    std::error_code ec;
    std::filesystem::create_directories(write_.folder, ec);
  }
  lastWrite_ = WriteFileAtomically(write_, t);
}

}  // namespace tw
