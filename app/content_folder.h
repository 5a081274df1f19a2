// Where the game finds its content: the one function that decides it, for every platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tidewell::app {

/// The content folder to use. `requested` (--content-dir) wins and must be an existing folder;
/// otherwise the first folder holding "settings.json" of: `executableFolder`/../share/tidewell/content
/// (an installed game), `executableFolder`/content, and `builtIn` (the source tree, for development).
/// Returns nullopt with `error` set when the requested folder is missing or none is found.
std::optional<std::string> FindContentFolder(std::string_view requested, std::string_view executableFolder,
                                             std::string_view builtIn, std::string& error);

/// The source tree's content folder the build was made from.
std::string_view BuiltInContentFolder();

}  // namespace tidewell::app
