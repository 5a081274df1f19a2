// How the player left the desktop window (size, place, fullscreen), kept in a small file of its
// own beside the save so that the window opens the same way next time.
//
// Format: {"format": "tw-window", "width": 540, "height": 960, "x": 100, "y": 40, "fullscreen": false}
// ("x" and "y" are left out when the place is unknown). The file is replaced atomically; a file
// that is missing, damaged or holds sizes out of range is ignored as a whole and the defaults used.
// It never touches the game's save file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/save_status.h"

namespace tw {

struct WindowSettings {
  static constexpr int MinWidth = 180, MinHeight = 320;  ///< window points
  static constexpr int MaxSide = 16384;                  ///< window points

  int width = 540;          ///< window points, of the window when not fullscreen
  int height = 960;         ///< window points
  std::optional<int> x, y;  ///< top-left corner on the desktop (points), when known
  bool fullscreen = false;
  bool operator==(const WindowSettings&) const = default;

  /// The settings file in the data folder.
  static constexpr const char* FileName = "window.json";

  /// Parses the file's text; nullopt when it is not a settings file or a value is out of range.
  static std::optional<WindowSettings> Parse(std::string_view text);
  std::string Serialize() const;

  /// The settings in `file`, or the defaults when it is missing or damaged.
  static WindowSettings Load(const std::filesystem::path& file);
  /// Replaces `file` atomically (a temporary file renamed over it).
  [[nodiscard]] SaveStatus Store(const std::filesystem::path& file) const;
};

/// A display's area on the desktop (points).
struct DisplayArea {
  int x = 0, y = 0, w = 0, h = 0;
};

/// True when a window of width `w` with its top-left corner at (x, y) has its title strip (the
/// middle of its top edge) on one of `displays`, so the player can still reach it.
bool PlaceIsOnADisplay(int x, int y, int w, const std::vector<DisplayArea>& displays);

}  // namespace tw
