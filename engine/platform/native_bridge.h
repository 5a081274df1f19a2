// The phone's own system as the game sees it: the store's review and app pages, the maker's
// social page, the share sheet, and sending the app to the background.
#pragma once

#include <filesystem>
#include <string_view>

namespace tw {

/// Every call reports whether it was carried out and never throws; a failed call changes nothing.
class NativeBridge {
 public:
  virtual ~NativeBridge() = default;

  /// The store's review page of the app.
  virtual bool Review(std::string_view androidPackageName, std::string_view iosAppId) = 0;
  /// The app's store page.
  virtual bool ShowAppInStore(std::string_view androidPackageName, std::string_view iosAppId) = 0;
  /// The maker's social page.
  virtual bool ShowFacebookPage(std::string_view pageName, std::string_view pageId) = 0;
  /// Shares `text` with the picture file at `image` (already written).
  virtual bool Share(std::string_view text, const std::filesystem::path& image) = 0;
  /// Sends the application to the background; its state is kept.
  virtual bool MoveTaskToBack() = 0;
};

/// The bridge in force, or nullptr (every call then fails). Main thread only; the caller keeps the
/// bridge alive while it is set.
NativeBridge* CurrentNativeBridge();
/// Returns the previous bridge.
NativeBridge* SetCurrentNativeBridge(NativeBridge* bridge);

/// A link that may be handed to the system to open: "https://", then at most 2000 characters of
/// letters, digits and - . _ ~ : / ? # @ ! $ & * + , ; = % (no spaces, quotes or control bytes).
bool IsSafeLink(std::string_view link);
/// An Android package name: two or more dot-separated parts, each a letter then letters, digits
/// or underscores; at most 255 characters.
bool IsValidPackageName(std::string_view name);
/// 1 to 20 digits (App Store ids, social page ids).
bool IsNumericId(std::string_view id);
/// A social page name: 1 to 100 letters, digits, dots, underscores or hyphens.
bool IsValidPageName(std::string_view name);

}  // namespace tw
