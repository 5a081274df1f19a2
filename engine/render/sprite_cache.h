// Painted sprites kept on disk between runs, so that a start finds its pictures instead of painting
// them. Each file names the recipe it was painted from (a hash of the recipe and the painter's
// version); a file that does not match or cannot be read is painted again and rewritten.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

class Image;

class SpriteCache {
 public:
  /// Raised whenever the painter paints differently, so that old files are painted again.
  static constexpr uint32_t PainterVersion = 1;

  /// The folder for the files; empty (the default) keeps no files. The windowed game sets the
  /// user's cache folder, tests a scratch one.
  static void SetFolder(std::string folder);
  static const std::string& Folder();
  /// $XDG_CACHE_HOME/tidewell, else $HOME/.cache/tidewell; empty when neither is set.
  static std::string UserFolder();

  /// The key of a recipe's text.
  static uint64_t Key(std::string_view recipeText);
  /// The file of sprite `name` painted at `scale` of its recipe's size for a window whose own
  /// scale is `window` (a sprite drawn larger than the window's scale is painted larger); empty
  /// without a folder.
  static std::string FileOf(std::string_view name, float scale = 1, float window = 1);
  /// Reads a width x height picture painted with `key`; false (and `out` untouched) otherwise.
  static bool Read(const std::string& file, uint64_t key, int width, int height, Image& out);
  /// Whether the file holds a width x height picture painted with `key` (its header and size).
  static bool Holds(const std::string& file, uint64_t key, int width, int height);
  /// Writes the picture whole (a partly written file never takes the name); false on failure.
  static bool Write(const std::string& file, uint64_t key, const Image& picture);
};

}  // namespace tw
