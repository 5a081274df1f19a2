// --record FILE and --replay FILE around one game, headless or in the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/fingerprint.h"
#include "engine/input/input_recording.h"

namespace tidewell {
class GameHost;
}

namespace tidewell::app {

struct Options;

/// Records the input the gesture layer takes (with the frame that took it) and the screen it was
/// taken on, or feeds a recording back, and fingerprints the game as it runs. A headless replay
/// gives the same game as the recorded session when it starts from the same save (use a fresh
/// --data-dir for both) with the same --seed: frames are exactly 1/60 s in both, windowed too, and
/// the replay takes on the recorded screen. A windowed replay shows the input on the window's own
/// screen, which is the same game only on a window of the same size and density.
class Session {
 public:
  /// What End prints.
  struct Summary {
    int frames = 0;
    int points = 0;
    int level = 0;
    int savedEssence = 0;
    int savedBestLevel = 0;
    uint64_t fingerprint = 0;
  };

  /// Reads the recording of --replay; false with the file, line and reason in `error` when it
  /// cannot be used. Call before Begin.
  bool LoadReplay(const std::string& file, std::string& error);
  /// Frames the recorded session ran (0 when unknown).
  int ReplayFrames() const { return replay_.frames; }
  /// Before Boot: queues the loaded replay, or starts recording when `recordFile` is given.
  void Begin(GameHost& host, std::string recordFile);
  /// Headless replays, before Boot: the screen the recorded session started on.
  void StartScreen() { ApplyScreens(0); }
  /// Headless replays, before every frame: the recorded screen of that frame.
  void BeforeFrame(GameHost& host);
  /// After every frame.
  void AfterFrame(GameHost& host);
  /// After the last frame: writes the recording and prints one JSON line (frames, points, level,
  /// saved essence and best level, fingerprint). Returns the exit code: 1 when the recording could
  /// not be written.
  int End(GameHost& host);
  const Summary& Result() const { return summary_; }

 private:
  void ApplyScreens(int upToFrame);

  tw::InputRecording replay_;
  size_t nextScreen_ = 0;                    ///< of the replay's
  std::vector<tw::RecordedScreen> screens_;  ///< recorded
  std::string recordFile_;
  GameFingerprint fingerprint_;
  Summary summary_;
};

}  // namespace tidewell::app
