// Fuzz target: the whole game booted over one save file: the profile and the missions load it,
// a few frames run, and a full save writes it back.
#include <string_view>

#include "engine/content/content_error.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_folder.h"
#include "game/flow/game_host.h"
#include "game/progress/save_game_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tidewell::fuzz::ScratchFolder folder;
  folder.Empty();
  tidewell::fuzz::WriteFile(folder.Path() / std::string(tidewell::SaveGameManager::Filename),
                            std::string_view(reinterpret_cast<const char*>(data), size));
  tidewell::HostOptions options;
  options.seed = 1;
  options.dataDir = folder.Path().string();
  options.offline = true;
  tidewell::GameHost game(options);
  game.Boot();
  game.Step(20);
  if (tidewell::SaveGameManager* save = tidewell::SaveGameManager::Instance()) save->FullSave();
  game.Step(2);
  return 0;
}
