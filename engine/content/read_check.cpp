// The unread-key check behind Fields.
#include "engine/content/read_check.h"

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace tw {

void ReadCheck::Watch(const nlohmann::json* record, std::string file, std::string path) {
  if (!record || !record->is_object()) return;
  if (!watched_.insert(record).second) return;
  records_.push_back({record, std::move(file), std::move(path), owner_});
}

void ReadCheck::SetOwner(const nlohmann::json* record, std::string owner) {
  for (Record& r : records_)
    if (r.node == record) r.owner = owner;
  owner_ = std::move(owner);
}

void ReadCheck::MarkAll(const nlohmann::json* record) {
  if (!record || !record->is_object()) return;
  for (const auto& value : *record) read_.insert(&value);
}

void ReadCheck::Finish() const {
  for (const Record& r : records_) {
    for (auto it = r.node->begin(); it != r.node->end(); ++it) {
      if (it.key() == "about" || read_.count(&*it)) continue;
      std::string field = r.path.empty() ? it.key() : r.path + "." + it.key();
      std::string who = r.owner.empty() ? "" : " by " + r.owner;
      throw ContentError(r.file, field,
                         "key '" + it.key() + "' is not read" + who +
                             " (misspelt, or no longer used; \"about\" is for comments)");
    }
  }
}

}  // namespace tw
