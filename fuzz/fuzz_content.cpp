// Fuzz target: the game booted over a content folder in which one template is replaced by the
// input. The first byte picks the template. A content error is the expected way out; anything
// else that stops the process (an abort, a sanitizer report) is a fault.
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_folder.h"
#include "game/flow/content_check.h"
#include "game/flow/game_host.h"

namespace {

// The templates a mutated file most often broke the start-up with, and a few more kinds.
constexpr std::array<const char*, 8> Templates = {
    "Prefabs/Line",          "Animations/Line_HoleLight", "Heroines/World1_Pearl", "Prefabs/Squid",
    "Prefabs/PlayerEssence", "Levels/Level_EasyCycle",    "Scenes/Game",           "settings",
};

tidewell::fuzz::ScratchFolder& Copy() {
  static tidewell::fuzz::ScratchFolder folder;
  return folder;
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::filesystem::copy(TIDEWELL_CONTENT_DIR, Copy().Path() / "content",
                        std::filesystem::copy_options::recursive);
  tw::Content::SetRoot((Copy().Path() / "content").string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string name = Templates[data[0] % Templates.size()];
  const std::filesystem::path file = Copy().Path() / "content" / (name + ".json");
  const std::string original = Read(file);
  tidewell::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  tw::Content::ClearCache();
  {
    tidewell::fuzz::ScratchFolder saves;
    tidewell::HostOptions options;
    options.seed = 1;
    options.dataDir = saves.Path().string();
    options.offline = true;
    try {
      tidewell::GameHost game(options);
      tidewell::CheckAllContent();
      game.Boot();
      game.Step(30);
    } catch (const tw::ContentError&) {
    }
  }
  tidewell::fuzz::WriteFile(file, original);
  tw::Content::ClearCache();
  return 0;
}
