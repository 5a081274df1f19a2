// Desktop analytics: every event is appended as one JSON line to a file in the data folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/analytics.h"

namespace tw {

/// The file the desktop sink writes, inside the data folder.
inline constexpr std::string_view AnalyticsFileName = "analytics.jsonl";

/// Appends one JSON object per event to "<data folder>/analytics.jsonl"; nothing leaves the
/// machine. Records look like
///   {"type":"custom","name":"time-fetched","params":{"succes":true}}
///   {"type":"store_opened","store_type":"soft_currency"}
///   {"type":"social_share","share_type":"image","network":""}
/// Strings are JSON-escaped; bytes that are not UTF-8 become U+FFFD; a number that is not finite
/// is written as null. A failed write drops the event and is counted.
class JsonLinesAnalytics final : public Analytics {
 public:
  /// The folder is created on the first event if it does not exist.
  explicit JsonLinesAnalytics(const std::filesystem::path& dataFolder);

  void CustomEvent(std::string_view name, const AnalyticsParams& params) override;
  void StoreOpened(StoreType type) override;
  void SocialShare(ShareType type, std::string_view network) override;

  const std::filesystem::path& FilePath() const { return path_; }
  /// Events that could not be written (folder or file not writable).
  int FailedWrites() const { return failedWrites_; }

 private:
  void Append(const std::string& line);

  std::filesystem::path path_;
  int failedWrites_ = 0;
};

}  // namespace tw
