// The persistent per-user data folder (save file, analytics file).
#pragma once

#include <string>

namespace tw {

class DataFolder {
 public:
  /// The folder in force: the one set (from --data-dir), else $XDG_DATA_HOME/NAME, else
  /// $HOME/.local/share/NAME, else ./NAME-data, NAME being the product's (SetProductName; "game"
  /// until it is given). Created on first use.
  static const std::string& Path();
  /// The product's folder name in the per-user folders; give it before the first Path().
  static void SetProductName(std::string name);
  static void Set(std::string folder);
  /// Empty when `folder` is a folder a file can be created in (tried with a probe file, which is
  /// removed again); otherwise what stops it ("not a folder", "permission denied", ...).
  static std::string Problem(const std::string& folder);
  /// Joins a bare file name onto the folder.
  static std::string File(const std::string& name);
};

}  // namespace tw
