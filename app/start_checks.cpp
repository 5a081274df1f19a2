// Start checks: the scene list comes from the content folder, the data folder is probed once.
#include "app/start_checks.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/content/content.h"
#include "engine/platform/data_folder.h"
#include "game/util/demo_orbit.h"

namespace tidewell::app {

// Checks what a game is about to start with, answering with an empty string when all is well and a
// finished line to print otherwise. CheckScene lists the scenes anew through KnownScenes on each
// call. The demo component is registered separately, which has to happen before a scene using it
// is built.
void RegisterDemoComponents() { tw::ComponentRegistry::Register<orvel::utility::DemoOrbit>("DemoOrbit"); }

std::vector<std::string> KnownScenes() {
  std::vector<std::string> names;
  for (const std::string& path : tw::Content::List("Scenes")) {
    const size_t slash = path.rfind('/');
    // "Scenes/Game" becomes "Game"; a path without a slash is kept whole.
    names.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string CheckScene(const std::string& scene) {
  const std::vector<std::string> known = KnownScenes();
  if (std::find(known.begin(), known.end(), scene) != known.end()) return {};
  std::string line = "no scene '" + scene + "' (known scenes:";
  for (size_t i = 0; i < known.size(); ++i) line += (i ? ", " : " ") + known[i];
  return line + ")";
}

std::string DataFolderWarning(const std::string& folder) {
  const std::string why = tw::DataFolder::Problem(folder);
  if (why.empty()) return {};
  return "the data folder " + folder + " cannot hold a save (" + why + "): progress will not be kept";
}

}  // namespace tidewell::app
