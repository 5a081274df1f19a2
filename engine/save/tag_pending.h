// The tags a writer has collected, kept as the text each will have in the file. A store keeps the
// set of its last writer for the next one, so that writing the same tags again reuses their room.
// Private to engine/save.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/save/save_status.h"

namespace tw::save_detail {

struct PendingTags {
  struct Written {
    std::string tag;
    std::string text;   // the entry as the file prints it
    bool live = false;  // written by the current writer (the others wait, with their room, for reuse)
  };

  std::string file;
  SaveError error = SaveError::None;  // a write that could not be taken fails the commit
  std::vector<Written> tags;          // in byte order of the tag names

  /// Ready for a new writer of `file`: nothing written yet.
  void Reset(std::string_view forFile);
  /// The text to fill for the tag of `identifier`, marked written; nullptr (and the commit failed)
  /// when the identifier is not of this writer's file.
  std::string* Slot(std::string_view identifier);
};

}  // namespace tw::save_detail
