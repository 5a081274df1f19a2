// In the browser the data folder is kept in IndexedDB, but files land in memory first: a folder is
// durable once the page has pushed it there, so every durable write ends with a push.
#include <emscripten.h>

#include "engine/save/durable_file.h"

namespace tw {

namespace {

// The page mounts the store and defines the push (it merges pushes asked for while one runs);
// without a page (under node) there is nothing to push to.
EM_JS(void, PushDataToBrowserStorage, (), {
  if (Module['twPushData']) Module['twPushData']();
});

}  // namespace

bool SyncFolder(const std::filesystem::path&) {
  PushDataToBrowserStorage();
  return true;
}

}  // namespace tw
