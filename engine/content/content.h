// Content files under the content folder, addressed by resource path ("Levels/Level_One").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tw {

class Content {
 public:
  /// The content folder; defaults to the source tree's content/ (TIDEWELL_CONTENT_DIR).
  static const std::string& Root();
  static void SetRoot(std::string folder);
  /// Full file name of a resource path: Root()/path.json.
  static std::string FileOf(std::string_view resourcePath);
  static bool Exists(std::string_view resourcePath);
  /// Parsed JSON of a resource, cached for the life of the process. Throws ContentError when the
  /// file is missing or malformed.
  static const nlohmann::json& Json(std::string_view resourcePath);
  /// Resource paths of the .json files directly in `folder`, sorted by name.
  static std::vector<std::string> List(std::string_view folder);
  /// Reads and parses every content file into the cache now (a file that fails is left for the
  /// reader that needs it, which then reports it). Meant for a worker thread while the main thread
  /// does nothing with content (the window opening); every other call is main-thread only.
  static void Preload();
  /// Forgets every cached file (tests that write content), and whatever was built from them.
  static void ClearCache();
  /// Called by ClearCache, for caches built from content (templates, sprites, clips).
  static void AddCacheListener(void (*onClear)());
};

}  // namespace tw
