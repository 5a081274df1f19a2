// Calls into the phone's native side. On the desktop, sending the game to the background means
// asking the app loop to quit.
#pragma once

namespace orvel::native {

class NativeHelper {
 public:
  /// Sends the application to the background (the desktop: ends the app loop).
  static void QuitApplication();
  /// True once QuitApplication was called; the app loop polls it.
  static bool QuitRequested();
  static void ClearQuitRequest();
};

}  // namespace orvel::native
