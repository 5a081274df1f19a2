// Sending the app to the background, after saving: a phone may end a backgrounded app unasked.
#include "game/services/native_helper.h"

#include "engine/platform/native_bridge.h"
#include "game/progress/save_game_manager.h"

namespace orvel::native {

namespace {
bool g_quit = false;
}

bool NativeHelper::QuitApplication() {
  g_quit = true;
  if (tidewell::SaveGameManager* save = tidewell::SaveGameManager::Instance()) (void)save->FullSave();
  tw::NativeBridge* bridge = tw::CurrentNativeBridge();
  return bridge && bridge->MoveTaskToBack();
}

bool NativeHelper::QuitRequested() { return g_quit; }
void NativeHelper::ClearQuitRequest() { g_quit = false; }

}  // namespace orvel::native
