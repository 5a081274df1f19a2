// Making a folder's new names durable: an fsync of the folder itself.
#include <fcntl.h>
#include <unistd.h>

#include "engine/save/durable_file.h"

namespace tw {

bool SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace tw
