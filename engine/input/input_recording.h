// Input recordings: the events a run took, in a small text file, to replay them later.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace tw {

/// The game's picture from `frame` on (0: from before the first frame). Positions are pixels of
/// that picture, and the camera fits its shape and density: a replay needs the same screen.
struct RecordedScreen {
  int frame = 0;
  int width = 0;                   ///< pixels, 1..16384
  int height = 0;                  ///< pixels, 1..16384
  float dpi = 0;                   ///< above 0
  std::optional<Vec2> metricsDpi;  ///< the display metrics' horizontal and vertical dpi, when known
  bool operator==(const RecordedScreen&) const = default;
};

/// A session's input.
struct InputRecording {
  std::vector<InputEvent> events;       ///< in frame order
  std::vector<RecordedScreen> screens;  ///< in frame order; none: whatever screen the replay has
  int frames = 0;                       ///< frames the session ran (saved as at least the last line's)
};

/// Writes `recording` to `path` (replacing it only once the whole file is written). The file is
/// text: a first line "tidewell-input 2"; then one line an event, "<frame> <D|M|U|B> <finger> <x>
/// <y>", or a screen, "screen <frame> <width> <height> <dpi> [<h dpi> <v dpi>]"; and a last line
/// "end <frames>", so that a replay runs as long and a cut-off file is told from a whole one.
/// False, with the reason in `error`, when the file cannot be written.
bool SaveInputRecording(const std::string& path, const InputRecording& recording,
                        std::string* error = nullptr);
/// Reads a recording into `recording`. False, with the file, line and reason in `error` and
/// `recording` left unchanged, when the file is missing, of another kind, or has a malformed line
/// (an unknown type, a finger outside 0..9, a position that is not a finite number, a screen size
/// or density out of range, frames out of order), or when it lacks its end line (cut off) or has
/// lines after it. A version 1 file (events only, no end line) is still read; its `frames` is its
/// last event's frame.
bool LoadInputRecording(const std::string& path, InputRecording& recording, std::string* error = nullptr);

}  // namespace tw
