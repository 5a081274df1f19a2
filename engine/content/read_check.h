// Which keys of a content file were read, so that a key nothing reads (a misspelling, a field
// that no longer exists) is a content error instead of a silent no-op.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/fields.h"

namespace tw {

/// Fields given a ReadCheck report every record they open and every value they read to it;
/// Finish then throws ContentError for the first key of a watched record that nothing read,
/// naming the file, the record's owner (e.g. "component 'Level'") and the key. "about" is
/// always allowed: it is the content files' comment.
class ReadCheck {
 public:
  /// Starts watching a record (Fields do this when given the check).
  void Watch(const nlohmann::json* record, std::string file, std::string path);
  /// Names what reads `record` and the records opened after it (a component type), for the error
  /// message; an empty owner ends that.
  void SetOwner(const nlohmann::json* record, std::string owner);
  void MarkRead(const nlohmann::json* value) { read_.insert(value); }
  /// Every value of `record` counts as read (a reader that walks all keys itself).
  void MarkAll(const nlohmann::json* record);
  /// Throws ContentError for the first unread key of a watched record.
  void Finish() const;

 private:
  struct Record {
    const nlohmann::json* node;
    std::string file;
    std::string path;
    std::string owner;
  };
  std::vector<Record> records_;
  std::unordered_set<const nlohmann::json*> read_;
  std::unordered_set<const nlohmann::json*> watched_;
  std::string owner_;
};

/// Reads one whole data file (not a template) through `read(const Fields&)` and fails on the keys
/// it left unread.
template <class Read>
void ReadWholeFile(const nlohmann::json& json, const std::string& file, Read&& read) {
  ReadCheck check;
  read(Fields(&json, file, nullptr, nullptr, &check));
  check.Finish();
}

}  // namespace tw
