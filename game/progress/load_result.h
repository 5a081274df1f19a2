// The outcome of one safe load from the save file.
#pragma once

namespace tidewell {

/// A loaded value, or T's default with `success` false when the tag was missing or unreadable.
template <class T>
struct LoadResult {
  T value{};             ///< the loaded value, or T's default (zero, false, empty)
  bool success = false;  ///< true only when the tag existed and was read as T
};

}  // namespace tidewell
