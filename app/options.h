// Command-line options of the game binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/services/service_options.h"

namespace tidewell::app {

struct Options {
  bool headless = false;
  bool bot = false;
  int frames = -1;  ///< -1: run until quit (windowed) or a default (headless)
  int runs = 1;     ///< bot runs
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string screenshot;
  std::string scene = "PreGame";
  std::string audioTrace;      ///< one JSON line per audio event
  std::string recordAudio;     ///< headless: the mix as a WAV file
  std::string renderSound;     ///< "NAME=FILE.wav": render one sound recipe to a WAV file, then exit
  int scale = 1;               ///< window pixels per point where the platform does not scale (1 to 4)
  bool frameStats = false;     ///< windowed: print the frame-time spread at the end
  std::string contentDir;      ///< empty: beside the executable, else the source tree's
  bool startupReport = false;  ///< windowed: print when the first frame was shown, and peak memory
  bool help = false;
  ServiceOptions services;    ///< --ads, --game-service, --platform
  bool checkContent = false;  ///< validate every content file, then exit
  std::string record;         ///< --record FILE: the input of this session
  std::string replay;         ///< --replay FILE: a recorded session's input instead of the player's
  bool levelCheck = false;    ///< headless: the level sweep
  int tries = 5;              ///< level sweep: tries per cell
  std::string json;           ///< level sweep: also write the cells to this file
  std::string only;           ///< level sweep: only templates whose name holds this text
};

/// Parses argv; on a bad option returns false and sets `error`.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();

}  // namespace tidewell::app
