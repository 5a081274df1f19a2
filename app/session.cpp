// Recording and replaying a session's input; the summary line both print.
#include "app/session.h"

#include <cstdio>

#include "engine/core/runtime.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input_recording.h"
#include "engine/platform/screen.h"
#include "engine/save/tag_store.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"
#include "game/progress/save_game_manager.h"

namespace tidewell::app {

namespace {

// Records a session's input and screen changes, or feeds a recorded session back, and sums up the
// run. LoadReplay, if used, comes before Begin; BeforeFrame and AfterFrame then enclose each
// frame, and End writes the recording and prints the summary. Screens are stored only when they
// change, each with its frame number, so a replay can set them again at the same frame.
tw::RecordedScreen CurrentScreen(int frame) {
  return {frame, tw::Screen::Width(), tw::Screen::Height(), tw::Screen::Dpi(),
          tw::Screen::DisplayMetricsDpi()};
}

}  // namespace

bool Session::LoadReplay(const std::string& file, std::string& error) {
  return tw::LoadInputRecording(file, replay_, &error);
}

void Session::Begin(GameHost& host, std::string recordFile) {
  recordFile_ = std::move(recordFile);
  // The whole recording is queued before the first frame.
  host.Input().PushAll(replay_.events);
  if (!recordFile_.empty()) {
    host.Gestures().StartRecording();
    // AfterFrame compares with the last entry, so the list must not be empty while recording.
    screens_.push_back(CurrentScreen(0));
  }
}

void Session::BeforeFrame(GameHost& host) {
  // The count still stands at the previous frame, so one is added: after 9 frames, screens
  // recorded up to frame 10 are set.
  ApplyScreens(static_cast<int>(host.Runtime().Time().frameCount) + 1);
}

void Session::ApplyScreens(int upToFrame) {
  // The index only moves forward, so an entry is applied once and entries must be in frame order.
  // If several are due, the last one wins.
  for (; nextScreen_ < replay_.screens.size() && replay_.screens[nextScreen_].frame <= upToFrame;
       ++nextScreen_) {
    const tw::RecordedScreen& s = replay_.screens[nextScreen_];
    tw::Screen::SetSize(s.width, s.height);
    tw::Screen::SetDpi(s.dpi);
    tw::Screen::SetDisplayMetricsDpi(s.metricsDpi);
  }
}

void Session::AfterFrame(GameHost& host) {
  // The window can change shape or move to another screen in the middle of a session.
  if (!recordFile_.empty()) {
    tw::RecordedScreen now = CurrentScreen(static_cast<int>(host.Runtime().Time().frameCount));
    tw::RecordedScreen was = screens_.back();
    // With the frame numbers made equal, the comparison sees only size and density; otherwise
    // every frame would add an entry.
    was.frame = now.frame;
    if (now != was) screens_.push_back(now);
  }
  // While there is no game, the summary keeps the last points and level seen.
  if (const Game* g = host.FindGame()) {
    fingerprint_.Frame(*g);
    summary_.points = g->Points();
    summary_.level = g->CurrentLevel();
  }
}

int Session::End(GameHost& host) {
  const int frames = static_cast<int>(host.Runtime().Time().frameCount);
  int exitCode = 0;
  if (!recordFile_.empty()) {
    std::string error;
    const tw::InputRecording recording{host.Gestures().Recording(), screens_, frames};
    // A failed save turns the exit code to 1, but the summary is still printed.
    if (!tw::SaveInputRecording(recordFile_, recording, &error)) {
      std::fprintf(stderr, "tidewell: %s\n", error.c_str());
      exitCode = 1;
    }
  }
  // What the game saved, read back from the file as the next start would.
  tw::TagStore store(SaveGameManager::DataFolder());
  // A value that was never saved counts as 0.
  const int essence =
      store.Read<int32_t>(SaveGameManager::Identifier(SaveGameManager::EssenceTag)).value_or(0);
  const int best =
      store.Read<int32_t>(SaveGameManager::Identifier(SaveGameManager::HighScoreLevelTag)).value_or(0);
  fingerprint_.Finish(frames, essence, best);
  summary_.frames = frames;
  summary_.savedEssence = essence;
  summary_.savedBestLevel = best;
  summary_.fingerprint = fingerprint_.Value();
  std::printf(
      "{\"frames\":%d,\"points\":%d,\"level\":%d,\"savedEssence\":%d,\"savedBestLevel\":%d,"
      "\"fingerprint\":\"%s\"}\n",
      frames, summary_.points, summary_.level, essence, best, Hex(summary_.fingerprint).c_str());
  std::fflush(stdout);
  return exitCode;
}

}  // namespace tidewell::app
