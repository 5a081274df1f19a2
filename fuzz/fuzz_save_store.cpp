// Fuzz target: one save file as the tag store meets it: load (damaged files set aside, a backup
// taken), every kind of read, a commit over it, and a read back through a fresh store.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/save/tag_store.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_folder.h"

namespace {
constexpr const char* File = "game.sav";
// An input holding this byte is split there: the main file before it, the backup after it.
constexpr char BackupSplit = '\x01';

std::string Id(const char* tag) { return tw::TagIdentifier(File, tag); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tidewell::fuzz::ScratchFolder folder;
  folder.Empty();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(BackupSplit);
  tidewell::fuzz::WriteFile(folder.Path() / File, input.substr(0, split));
  if (split != std::string_view::npos)
    tidewell::fuzz::WriteFile(folder.Path() / "game.sav.bak", input.substr(split + 1));
  {
    tw::TagStore store(folder.Path());
    (void)store.LoadReport(File);
    (void)store.Exists(Id("essence"));
    (void)store.Read<std::int32_t>(Id("essence"));
    (void)store.Read<bool>(Id("mute"));
    (void)store.Read<std::string>(Id("current_heroine"));
    (void)store.Read<tw::DateTime>(Id("lastgift"));
    (void)store.Read<std::vector<std::int32_t>>(Id("list"));
    (void)store.Read<std::map<std::string, std::int32_t>>(Id("heroines"));
    tw::TagWriter writer = store.OpenWriter(File);
    writer.Write(Id("essence"), 5);
    writer.Write(Id("heroines"), std::map<std::string, std::int32_t>{{"World1_Starter", 9999999}});
    (void)writer.Commit();
  }
  tw::TagStore again(folder.Path());
  (void)again.Read<std::int32_t>(Id("essence"));
  return 0;
}
