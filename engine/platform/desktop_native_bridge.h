// The windowed desktop's bridge: pages open in the system's browser, a share puts the text on the
// clipboard (the picture is already saved), and "to the background" minimises the window.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/native_bridge.h"

struct SDL_Window;

namespace tw {

/// The pages the desktop opens; each must pass IsSafeLink or its call fails.
struct DesktopLinks {
  std::string storePage;   ///< the store's page of the app (review and store page)
  std::string socialPage;  ///< the maker's social page
};

/// Links are opened with SDL_OpenURL, never through a shell. The arguments of each call are
/// checked (package name, numeric ids, page name) before anything opens. `window` may be nullptr
/// (MoveTaskToBack then fails); it must outlive the bridge.
std::unique_ptr<NativeBridge> CreateDesktopNativeBridge(SDL_Window* window, DesktopLinks links);

}  // namespace tw
