// The desktop stand-in of the native bridge.
#include "game/services/native_helper.h"

namespace orvel::native {

namespace {
bool g_quit = false;
}

void NativeHelper::QuitApplication() { g_quit = true; }
bool NativeHelper::QuitRequested() { return g_quit; }
void NativeHelper::ClearQuitRequest() { g_quit = false; }

}  // namespace orvel::native
