// The game's side of the native bridge: the store's review and app pages, the maker's social page
// and the share sheet. Every call reports whether it was carried out and never throws.
#pragma once

#include <filesystem>
#include <string_view>

namespace tw {
class Image;
}

namespace orvel::native {

/// How a share went.
enum class ShareOutcome {
  Shared,             ///< the picture was written and handed over with the text
  PictureNotWritten,  ///< the picture could not be written: nothing was shared
  NotShared,          ///< the picture was written, the bridge failed to share it
};

class OrvelNative {
 public:
  /// The file a shared picture is written to, in the data folder.
  static constexpr std::string_view ScreenshotFileName = "screenshot.png";

  static bool Review(std::string_view androidPackageName, std::string_view iosAppId);
  static bool ShowAppInStore(std::string_view androidPackageName, std::string_view iosAppId);
  static bool ShowFacebookPage(std::string_view pageName, std::string_view pageId);
  /// Writes `image` as PNG to "<data folder>/screenshot.png" (a temporary file, flushed, then
  /// renamed over any earlier one) and shares it with `shareText`. When the picture cannot be
  /// written nothing is shared and the earlier file stays as it was.
  static ShareOutcome Share(std::string_view shareText, const tw::Image& image);
  static std::filesystem::path ScreenshotPath();
};

}  // namespace orvel::native
