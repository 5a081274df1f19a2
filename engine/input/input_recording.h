// Input recordings: the events a run took, in a small text file, to replay them later.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace tw {

/// Writes `events` to `path` (replacing it only once the whole file is written). The file is text:
/// a first line "tidewell-input 1", then one event a line, "<frame> <D|M|U|B> <finger> <x> <y>".
/// False, with the reason in `error`, when the file cannot be written.
bool SaveInputRecording(const std::string& path, const std::vector<InputEvent>& events,
                        std::string* error = nullptr);
/// Reads a recording into `events`. False, with the reason (and line) in `error` and `events`
/// left unchanged, when the file is missing, of another kind, or has a malformed line (an unknown
/// type, a finger outside 0..9, a position that is not a finite number, frames out of order).
bool LoadInputRecording(const std::string& path, std::vector<InputEvent>& events,
                        std::string* error = nullptr);

}  // namespace tw
