// The headless bridge: nothing opens; each call is appended as one JSON line to "native.jsonl" in
// the data folder, beside the analytics file, so that runs and tests can see what was asked.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/native_bridge.h"

namespace tw {

inline constexpr std::string_view NativeCallsFileName = "native.jsonl";

/// Lines look like
///   {"call":"Review","androidPackageName":"com.orvel.tidewell","iosAppId":"1234567890"}
///   {"call":"ShowFacebookPage","pageName":"tidewellgame","pageId":"1234567890"}
///   {"call":"Share","text":"...","image":"/data/screenshot.png"}
///   {"call":"MoveTaskToBack"}
/// A call succeeds when its line was written.
class RecordingNativeBridge final : public NativeBridge {
 public:
  /// The folder is created on the first call if it does not exist.
  explicit RecordingNativeBridge(const std::filesystem::path& dataFolder);

  bool Review(std::string_view androidPackageName, std::string_view iosAppId) override;
  bool ShowAppInStore(std::string_view androidPackageName, std::string_view iosAppId) override;
  bool ShowFacebookPage(std::string_view pageName, std::string_view pageId) override;
  bool Share(std::string_view text, const std::filesystem::path& image) override;
  bool MoveTaskToBack() override;

  const std::filesystem::path& FilePath() const { return path_; }

 private:
  bool Append(const std::string& line);

  std::filesystem::path path_;
};

}  // namespace tw
