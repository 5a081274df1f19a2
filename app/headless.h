// The game without a window: fixed 1/60 s frames on the null backends.
#pragma once

#include "app/options.h"

namespace tidewell::app {

/// Boots the first scene and runs the frames; prints one JSON summary line. Returns the exit code.
int RunHeadless(const Options& options);

/// Renders the sound recipe NAME of "NAME=FILE.wav" into FILE.wav (stereo, at the mixer's rate,
/// as the mixer would play it at pitch 1); prints its length, peak and RMS. Returns the exit code.
int RenderSound(const std::string& nameAndFile);

/// --check-content: checks every content file (game/flow/content_check.h) and prints how many.
/// Returns 0; a content mistake throws tw::ContentError (main prints it and exits with 3).
int CheckContent();

}  // namespace tidewell::app
