// The phone's back key in the pre-game: the game is sent to the background and keeps its state.
#pragma once

namespace orvel::native {

class NativeHelper {
 public:
  /// Saves the profile, then asks the platform's bridge to send the app to the background (the
  /// desktop minimises its window; the game keeps running). Returns whether the bridge did it.
  static bool QuitApplication();
  /// True once QuitApplication was called (tests look at it).
  static bool QuitRequested();
  static void ClearQuitRequest();
};

}  // namespace orvel::native
