// Input recordings: the events a run took, in a small text file, to replay them later.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace tw {

/// Writes `events` to `path` (replacing it only once the whole file is written). The file is text:
/// a first line "tidewell-input 2", then one event a line, "<frame> <D|M|U|B> <finger> <x> <y>",
/// and a last line "end <frames>": how many frames the session ran (at least the last event's
/// frame), so that a replay runs as long and a cut-off file is told from a whole one.
/// False, with the reason in `error`, when the file cannot be written.
bool SaveInputRecording(const std::string& path, const std::vector<InputEvent>& events,
                        std::string* error = nullptr, int frames = 0);
/// Reads a recording into `events` (and the session's length into `frames`, when given; 0 for a
/// version 1 file, which has no end line). False, with the file, line and reason in `error` and
/// `events` left unchanged, when the file is missing, of another kind, or has a malformed line (an
/// unknown type, a finger outside 0..9, a position that is not a finite number, frames out of
/// order), or when a version 2 file lacks its end line (cut off) or has lines after it.
bool LoadInputRecording(const std::string& path, std::vector<InputEvent>& events,
                        std::string* error = nullptr, int* frames = nullptr);

}  // namespace tw
