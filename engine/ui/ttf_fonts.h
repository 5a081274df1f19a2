// The TrueType font backend of the windowed game (DejaVu Sans from the system's fonts).
#pragma once

#include <string>

namespace tw {

/// Where the regular and bold faces are read from (Debian's fonts-dejavu-core).
inline constexpr const char* DefaultRegularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* DefaultBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// Makes TrueType fonts the text backend (Fonts::SetBackend); call once at start-up. Needs no
/// display. False, with the reason in `error` and the fixed-metric backend left in place, when the
/// font library cannot start or a font file cannot be opened. Defined in the windowed backend
/// (engine_ui_sdl); headless runs keep the fixed metrics.
bool InstallTtfFonts(std::string* error = nullptr, const std::string& regularFile = DefaultRegularFontFile,
                     const std::string& boldFile = DefaultBoldFontFile);

}  // namespace tw
