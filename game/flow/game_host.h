// The composition root of a game: the runtime, its facilities and the scene loader.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/services/service_options.h"

namespace tw {
class GestureSystem;
class InputQueue;
class Runtime;
}  // namespace tw

namespace tidewell {

struct HostOptions {
  std::optional<uint64_t> seed;  ///< fixes the shared random generator
  std::string dataDir;           ///< save folder; empty: the per-user data folder
  std::string contentDir;        ///< content folder; empty: the built-in one
  bool offline = false;          ///< no time-server query (tests, bots)
  bool analyticsFile = false;    ///< append analytics events to the data folder's file
  ServiceOptions services;       ///< the desktop's ad network, game service and device platform
  std::string audioTrace;        ///< file for one JSON line per audio event; empty: none
  std::string recordAudio;       ///< headless: WAV file the mix is written to; empty: none
};

/// Owns the runtime and the facilities headless runs, the window and tests share. Boot loads
/// "PreGame", which hands over to "Game".
class GameHost {
 public:
  explicit GameHost(const HostOptions& options = {});
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  /// Registers every component type content may name: the engine's and the game's.
  static void RegisterComponentTypes();

  tw::Runtime& Runtime();
  /// The raw input queue the gesture layer reads (the window, the bot and tests push into it).
  tw::InputQueue& Input();
  /// The gesture layer (recording of the input it takes: --record).
  tw::GestureSystem& Gestures();
  /// The run controller of the loaded game scene, or nullptr.
  class Game* FindGame() const;
  /// Checks all content (once per process, see content_check.h), then loads the first scene
  /// ("PreGame" unless another is named). Throws tw::ContentError on a content mistake.
  void Boot(const std::string& firstScene = "PreGame");
  /// Runs one headless frame of exactly 1/60 s (none while away).
  void Step();
  /// The window lost focus or was hidden (true) or came back (false): game time stops, the sound
  /// pauses through ManualPause and the audio device stops its clock. Repeats are ignored.
  void SetAway(bool away);
  bool Away() const;
  void Step(int frames);

 private:
  void InstallServices(const ServiceOptions& services);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tidewell
