// Named clips made from the sound recipes in content/Sounds/<name>.json. A clip's length is known
// as soon as it is named; its samples are rendered when first needed: on a background worker in
// the window (so start-up never waits for music), at once when mixing offline, never headless.
#pragma once

#include <string_view>

namespace tw {

class AudioClip;

class ClipLibrary {
 public:
  /// The clip of recipe `name` ("Music/World1", "Sfx/break_perfect_1"), kept for the life of the
  /// process. Throws ContentError, naming the file and the field, for a missing or broken recipe.
  static const AudioClip& Get(std::string_view name);
  /// Asks the worker to render `clip` soon, in the order asked, when the current output wants
  /// samples at all; offline outputs render it now. Cheap once the clip was asked for.
  static void Prepare(const AudioClip& clip);
  /// Gives the samples of `clip` back once no play can still read them (a voice still on it goes
  /// silent); asked for again, it renders again. For music that will not play for a while. Cheap
  /// when it holds none. Offline outputs and the browser build keep everything (rendering there
  /// costs frames).
  static void Release(const AudioClip& clip);
  /// Moves releases on as the audio clock passes (each frame, game thread).
  static void Collect();
  /// Blocks until every clip asked for so far is rendered (tests, recordings).
  static void WaitForWorker();
  /// Every recipe under content/Sounds, rendered now on this thread (benchmarks: a run then never
  /// renders inside a frame); returns the bytes of samples they hold.
  static size_t RenderAll();
  /// Bytes of samples the clips hold now (reports: what is loaded at the end of a run).
  static size_t HeldBytes();
};

}  // namespace tw
