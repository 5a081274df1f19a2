// The desktop bridge over SDL: SDL_OpenURL for pages, the clipboard for the share text.
#include <SDL.h>

#include <string>

#include "engine/platform/desktop_native_bridge.h"

namespace tw {
namespace {

// Carries out the bridge calls on a desktop through SDL. The store and social calls check their
// arguments and then open a link given at construction; the arguments never become part of that
// link, so a bad id stops the call but a good one does not change the page. Both store calls open
// the same page.
class SdlNativeBridge final : public NativeBridge {
 public:
  SdlNativeBridge(SDL_Window* window, DesktopLinks links) : window_(window), links_(std::move(links)) {}

  bool Review(std::string_view androidPackageName, std::string_view iosAppId) override {
    return StoreArgumentsOk(androidPackageName, iosAppId) && Open(links_.storePage);
  }
  bool ShowAppInStore(std::string_view androidPackageName, std::string_view iosAppId) override {
    return StoreArgumentsOk(androidPackageName, iosAppId) && Open(links_.storePage);
  }
  bool ShowFacebookPage(std::string_view pageName, std::string_view pageId) override {
    return IsValidPageName(pageName) && IsNumericId(pageId) && Open(links_.socialPage);
  }
  bool Share(std::string_view text, const std::filesystem::path& image) override {
    std::error_code ec;
    // The picture is not passed on, but a missing file or a folder fails the share before the
    // clipboard is touched.
    if (!std::filesystem::is_regular_file(image, ec)) return false;
    // SDL needs a terminating zero, which a string_view need not have.
    const std::string copy(text);
    return SDL_SetClipboardText(copy.c_str()) == 0;
  }
  bool MoveTaskToBack() override {
    if (!window_) return false;
    SDL_MinimizeWindow(window_);
    return true;
  }

 private:
  static bool StoreArgumentsOk(std::string_view package, std::string_view iosAppId) {
    // The iOS id may be left empty; the package name may not.
    return IsValidPackageName(package) && (iosAppId.empty() || IsNumericId(iosAppId));
  }
  static bool Open(const std::string& link) { return IsSafeLink(link) && SDL_OpenURL(link.c_str()) == 0; }

  SDL_Window* window_;
  DesktopLinks links_;
};

}  // namespace

std::unique_ptr<NativeBridge> CreateDesktopNativeBridge(SDL_Window* window, DesktopLinks links) {
  return std::make_unique<SdlNativeBridge>(window, std::move(links));
}

}  // namespace tw
