// What the start checks before a game runs: the first scene named, and the data folder.
#pragma once

#include <string>
#include <vector>

namespace tidewell::app {

/// Registers the components the render demo scene (content/Scenes/RenderDemo) needs beyond the
/// engine's: "DemoOrbit". Safe to call more than once.
void RegisterDemoComponents();

/// The scenes of the content folder ("Game", "PreGame", ...), sorted.
std::vector<std::string> KnownScenes();

/// Empty when `scene` is one of the known scenes; otherwise the line to print, which names them.
/// Only names from the list are accepted, so the option never reaches other files.
std::string CheckScene(const std::string& scene);

/// Empty when the data folder can hold a save; otherwise one line saying why not, for stderr.
std::string DataFolderWarning(const std::string& folder);

}  // namespace tidewell::app
