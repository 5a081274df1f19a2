// Recording and replaying a session's input; the summary line both print.
#include "app/session.h"

#include <cstdio>

#include "engine/core/runtime.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input_recording.h"
#include "engine/save/tag_store.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"
#include "game/progress/save_game_manager.h"

namespace tidewell::app {

bool Session::LoadReplay(const std::string& file, std::string& error) {
  return tw::LoadInputRecording(file, replay_, &error, &replayFrames_);
}

void Session::Begin(GameHost& host, std::string recordFile) {
  recordFile_ = std::move(recordFile);
  if (!replay_.empty()) host.Input().PushAll(replay_);
  if (!recordFile_.empty()) host.Gestures().StartRecording();
}

void Session::AfterFrame(GameHost& host) {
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
    if (!tw::SaveInputRecording(recordFile_, host.Gestures().Recording(), &error, frames)) {
      std::fprintf(stderr, "tidewell: %s\n", error.c_str());
      exitCode = 1;
    }
  }
  // What the game saved, read back from the file as the next start would.
  tw::TagStore store(SaveGameManager::DataFolder());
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
