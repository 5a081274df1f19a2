// The table of content folders and their readers behind CheckAllContent.
#include "game/flow/content_check.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/clip_library.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/prefab.h"
#include "engine/content/read_check.h"
#include "engine/core/runtime.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_recipe.h"
#include "engine/ui/color_gradient.h"
#include "engine/ui/icon_sheet.h"
#include "game/flow/game_host.h"
#include "game/player/heroine_data.h"
#include "game/progress/shortcut_data.h"
#include "game/world/world_data.h"

namespace tidewell {
namespace {

using CheckFn = void (*)(const std::string& resourcePath);

// Lists the .json files under the content root, chooses a reader for each by its folder and runs
// it, stopping at the first one that throws. Paths are passed on relative to the root, with
// forward slashes and no extension, which is the form ReaderOf splits and the readers take.
// CheckContentOnce wraps the full pass and remembers the roots that passed, in a set shared by the
// whole process. CheckContentAside supplies the runtime and the component types for that pass when
// none exist yet.
void CheckTemplate(const std::string& path) { tw::Prefab::Get(path).Check(); }
void CheckScene(const std::string& path) { tw::Prefab::CheckScene(path); }
// Drops the first folder, so "Sprites/fish" is looked up as "fish". Without a slash, find returns
// npos and npos + 1 wraps to 0, which leaves the path whole.
void CheckSprite(const std::string& path) { tw::Sprite::Get(path.substr(path.find('/') + 1)); }
// The desktop icon's recipe: painted at build time, never by the game.
void CheckRecipe(const std::string& path) {
  tw::SpriteRecipe::FromJson(tw::Content::Json(path), tw::Content::FileOf(path));
}
void CheckClip(const std::string& path) { tw::AnimationClip::Load(path); }
void CheckAnimator(const std::string& path) { tw::AnimatorController::Load(path); }
void CheckJsonOnly(const std::string& path) { tw::Content::Json(path); }
// Only the first folder is dropped: "Sounds/Sfx/splash" becomes "Sfx/splash", so the subfolder
// remains part of the clip's name.
void CheckSound(const std::string& path) { tw::ClipLibrary::Get(path.substr(path.find('/') + 1)); }
void CheckSortingLayers(const std::string&) { tw::SortingLayers::Load(); }
void CheckGradients(const std::string&) { tw::GradientPresets::Find(""); }
void CheckIcons(const std::string&) { tw::IconSheet::Count(); }

void CheckWorldLook(const std::string& path) {
  WorldData look;
  // The object read into is discarded; the pass is run for the errors that reading can raise.
  tw::ReadWholeFile(tw::Content::Json(path), tw::Content::FileOf(path),
                    [&](const tw::Fields& f) { WorldData::Read(f, look); });
}

// The heroine folder holds the catalogue records (with an "id"); their figures live below it.
void CheckHeroine(const std::string& path) {
  HeroineData data;
  tw::ReadWholeFile(tw::Content::Json(path), tw::Content::FileOf(path),
                    [&](const tw::Fields& f) { data.ReadFields(f); });
}

void CheckShortcuts(const std::string& path) {
  ShortcutData data;
  tw::ReadWholeFile(tw::Content::Json(path), tw::Content::FileOf(path),
                    [&](const tw::Fields& f) { data.ReadFields(f); });
}

struct FolderReader {
  std::string_view folder;  ///< resource folder; files directly in it ("" for the content root)
  CheckFn check;
};

// Every folder of content/ and what reads it; the most specific entry wins.
// clang-format off
constexpr FolderReader Readers[] = {
    {"",                  CheckJsonOnly},   // settings.json: read key by key by the services
    {"Animations",        CheckClip},
    {"Animators",         CheckAnimator},
    {"Heroines",          CheckHeroine},
    {"Heroines/Figures",  CheckTemplate},
    {"Icon",              CheckRecipe},
    {"Levels",            CheckTemplate},
    {"Prefabs",           CheckTemplate},
    {"Prefabs/Audio",     CheckTemplate},
    {"Prefabs/Currents",  CheckTemplate},
    {"Prefabs/Enemies",   CheckTemplate},
    {"Prefabs/UI",        CheckTemplate},
    {"Scenery",           CheckTemplate},
    {"Scenery/Frames",    CheckClip},
    {"Scenes",            CheckScene},
    {"Settings",          CheckSortingLayers},
    {"Sounds/Music",      CheckSound},
    {"Sounds/Sfx",        CheckSound},
    {"Shortcuts",         CheckShortcuts},
    {"Sprites",           CheckSprite},
    {"UI",                CheckTemplate},
    {"Worlds",            CheckWorldLook},
};
// clang-format on

CheckFn ReaderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // The views point into path, so they are valid only while the caller's string lives.
  // "Scenery/Frames/weed" splits into "Scenery/Frames" and "weed"; a file in the root has an empty
  // folder.
  std::string_view folder =
      slash == std::string::npos ? std::string_view{} : std::string_view(path).substr(0, slash);
  std::string_view name =
      slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
  // These two files have to be picked out before the table is searched, where "UI" would treat
  // them as templates.
  if (folder == "UI" && name == "gradients") return CheckGradients;
  if (folder == "UI" && name == "icons") return CheckIcons;
  // Folders are compared whole, not by prefix: "Scenery/Frames" never falls back to "Scenery", and
  // a new subfolder needs its own entry. No folder is listed twice, so the order of the table does
  // not matter.
  for (const FolderReader& r : Readers)
    if (r.folder == folder) return r.check;
  return nullptr;
}

}  // namespace

int CheckAllContent() {
  namespace fs = std::filesystem;
  const fs::path root = tw::Content::Root();
  std::vector<std::string> paths;
  std::error_code ec;
  // Opening and stepping report through ec, which also ends the loop; the test after it turns a
  // listing that broke off into a ContentError, so a partial list is not taken for a complete one.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    fs::path rel = it->path().lexically_relative(root);
    // generic_string gives forward slashes on Windows too, which ReaderOf relies on when it looks
    // for the last slash.
    paths.push_back((rel.parent_path() / rel.stem()).generic_string());
  }
  if (ec) throw tw::ContentError(root.string(), "", "cannot list the content folder: " + ec.message());
  // Directory iteration has no specified order; sorting makes the same file fail first on every
  // run.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    CheckFn check = ReaderOf(path);
    if (!check)
      throw tw::ContentError(tw::Content::FileOf(path), "",
                             "no reader knows this folder (add it to game/flow/content_check.cpp)");
    check(path);
  }
  return static_cast<int>(paths.size());
}

void CheckContentOnce() {
  static std::set<std::string> checked;
  if (checked.count(tw::Content::Root())) return;
  CheckAllContent();
  // Recorded only after the check has returned, so a root whose check threw is checked again by
  // the next call.
  checked.insert(tw::Content::Root());
}

void CheckContentAside() {
  // The runtime must exist before types are registered and content is read, and it ends with this
  // function. The set of checked roots outlives it, which is how a later CheckContentOnce returns
  // at once.
  tw::Runtime runtime;
  GameHost::RegisterComponentTypes();
  CheckContentOnce();
}

}  // namespace tidewell
