// The writer: typed values encoded into one pending set of tags, committed at once.
#include <utility>

#include "engine/save/tag_codec.h"
#include "engine/save/tag_store.h"

namespace tw {

using namespace tag_codec;

struct TagWriter::Pending {
  std::string file;
  json tags = json::object();
  SaveError error = SaveError::None;  // a write that could not be taken fails the commit

  void Put(std::string_view identifier, json entry) {
    const std::optional<Address> address = SplitIdentifier(identifier);
    if (!address || address->file != file) {
      error = SaveError::InvalidIdentifier;
      return;
    }
    tags[std::string(address->tag)] = std::move(entry);
  }
};

TagWriter::TagWriter(TagStore& store, std::string file)
    : store_(&store), pending_(std::make_unique<Pending>()) {
  pending_->file = std::move(file);
  if (!IsBareFileName(pending_->file)) pending_->error = SaveError::InvalidIdentifier;
}

TagWriter::~TagWriter() = default;
TagWriter::TagWriter(TagWriter&&) noexcept = default;
TagWriter& TagWriter::operator=(TagWriter&&) noexcept = default;

const std::string& TagWriter::File() const {
  static const std::string None;
  return pending_ ? pending_->file : None;
}

void TagWriter::Write(std::string_view identifier, std::int32_t value) {
  pending_->Put(identifier, MakeEntry("int32", EncodeScalar(value)));
}

void TagWriter::Write(std::string_view identifier, bool value) {
  pending_->Put(identifier, MakeEntry("bool", EncodeScalar(value)));
}

void TagWriter::Write(std::string_view identifier, std::string_view value) {
  pending_->Put(identifier, MakeEntry("string", EncodeScalar(value)));
}

void TagWriter::Write(std::string_view identifier, const DateTime& value) {
  pending_->Put(identifier, MakeEntry("datetime", EncodeScalar(value)));
}

void TagWriter::WriteEnumValue(std::string_view identifier, std::int32_t value) {
  pending_->Put(identifier, MakeEntry("enum", EncodeScalar(value)));
}

template <SavedScalar T>
void TagWriter::Write(std::string_view identifier, const std::vector<T>& values) {
  json list = json::array();
  for (const auto& value : values) list.push_back(EncodeScalar(static_cast<T>(value)));
  pending_->Put(identifier, MakeContainerEntry("list", TypeName<T>(), std::move(list)));
}

template <SavedScalar T>
void TagWriter::Write(std::string_view identifier, const std::map<std::string, T>& values) {
  json dict = json::object();
  for (const auto& [key, value] : values) dict[key] = EncodeScalar(value);
  pending_->Put(identifier, MakeContainerEntry("dict", TypeName<T>(), std::move(dict)));
}

SaveStatus TagWriter::Commit() {
  if (store_ == nullptr || !pending_) return SaveStatus{SaveError::Unexpected, 0};
  if (pending_->error != SaveError::None) return SaveStatus{pending_->error, 0};
  try {
    return store_->CommitTags(pending_->file, pending_->tags);
  } catch (...) {
    return SaveStatus{SaveError::Unexpected, 0};
  }
}

// T is a type here, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TW_SAVED_TYPE(T)                                                      \
  template void TagWriter::Write<T>(std::string_view, const std::vector<T>&); \
  template void TagWriter::Write<T>(std::string_view, const std::map<std::string, T>&);

TW_SAVED_TYPE(std::int32_t)
TW_SAVED_TYPE(bool)
TW_SAVED_TYPE(std::string)
TW_SAVED_TYPE(DateTime)
#undef TW_SAVED_TYPE
// NOLINTEND(bugprone-macro-parentheses)

}  // namespace tw
