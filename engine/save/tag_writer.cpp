// The writer: typed values encoded straight into the text of their entries, committed at once.
#include <algorithm>
#include <utility>

#include "engine/save/tag_codec.h"
#include "engine/save/tag_pending.h"
#include "engine/save/tag_store.h"
#include "engine/save/tag_text.h"

namespace tw {

using namespace tag_codec;
using save_detail::PendingTags;

// Slots are marked dead instead of being erased, so their names and text buffers can be used
// again; their old text stays, and a slot counts only while it is live. A bad file name is just
// recorded here and comes out at Commit.
void PendingTags::Reset(std::string_view forFile) {
  file.assign(forFile);
  error = IsBareFileName(file) ? SaveError::None : SaveError::InvalidIdentifier;
  for (Written& w : tags) w.live = false;
}

// Finds or makes the slot for a tag and returns its text for the caller to fill. Use the pointer
// before the next call, whose insert may move the entries.
std::string* PendingTags::Slot(std::string_view identifier) {
  const std::optional<Address> address = SplitIdentifier(identifier);
  // A writer serves one file, so an identifier naming another is refused too. Later good writes do
  // not clear the error: one bad identifier fails the whole commit.
  if (!address || address->file != file) {
    error = SaveError::InvalidIdentifier;
    return nullptr;
  }
  // The search relies on tags being sorted by name, and inserting at the place found keeps them
  // so: with "a" and "c" present, "b" stops at "c" and goes in before it.
  auto it = std::lower_bound(tags.begin(), tags.end(), address->tag,
                             [](const Written& w, std::string_view tag) { return w.tag < tag; });
  if (it == tags.end() || it->tag != address->tag)
    it = tags.insert(it, Written{std::string(address->tag), {}, false});
  // Needed for a slot that was found as well, since it may be a dead one from before the last
  // Reset.
  it->live = true;
  return &it->text;
}

// The pending tags are taken from the store and go back to it when the writer is destroyed or
// assigned over, so the store has to outlive the writer.
TagWriter::TagWriter(TagStore& store, std::string_view file) : store_(&store), pending_(store.TakePending()) {
  pending_->Reset(file);
}

TagWriter::~TagWriter() {
  if (store_ && pending_) store_->GiveBackPending(std::move(pending_));
}

// Clearing the other writer's store keeps its destructor from giving anything back and makes its
// Commit report Unexpected.
TagWriter::TagWriter(TagWriter&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), pending_(std::move(other.pending_)) {}

TagWriter& TagWriter::operator=(TagWriter&& other) noexcept {
  // Without this test, self-assignment would give the pending tags away and leave the writer with
  // none.
  if (this != &other) {
    if (store_ && pending_) store_->GiveBackPending(std::move(pending_));
    store_ = std::exchange(other.store_, nullptr);
    pending_ = std::move(other.pending_);
  }
  return *this;
}

const std::string& TagWriter::File() const {
  // Static, so the returned reference stays valid when there are no pending tags to take a name
  // from.
  static const std::string None;
  return pending_ ? pending_->file : None;
}

void TagWriter::Write(std::string_view identifier, std::int32_t value) {
  // Entry can fail only on text that is not UTF-8, so the writes of numbers, bools, dates and
  // enums ignore its result.
  if (std::string* slot = pending_->Slot(identifier)) tag_text::Entry(*slot, "int32", value);
}

void TagWriter::Write(std::string_view identifier, bool value) {
  if (std::string* slot = pending_->Slot(identifier)) tag_text::Entry(*slot, value);
}

void TagWriter::Write(std::string_view identifier, std::string_view value) {
  // The codec's own text where the direct printer cannot match it (a string that is not UTF-8).
  std::string* slot = pending_->Slot(identifier);
  // The assignment also discards whatever the refused attempt left in the slot.
  if (slot && !tag_text::Entry(*slot, value)) *slot = EntryText(MakeEntry("string", EncodeScalar(value)));
}

void TagWriter::Write(std::string_view identifier, const DateTime& value) {
  if (std::string* slot = pending_->Slot(identifier)) tag_text::Entry(*slot, value);
}

void TagWriter::WriteEnumValue(std::string_view identifier, std::int32_t value) {
  if (std::string* slot = pending_->Slot(identifier)) tag_text::Entry(*slot, "enum", value);
}

template <SavedScalar T>
void TagWriter::Write(std::string_view identifier, const std::vector<T>& values) {
  std::string* slot = pending_->Slot(identifier);
  // Ends here when the identifier was refused or the direct print worked. One string that is not
  // UTF-8 sends the whole list through the codec, not just that element.
  if (!slot || tag_text::ListEntry(*slot, values)) return;
  json list = json::array();
  for (const auto& value : values) list.push_back(EncodeScalar(static_cast<T>(value)));
  *slot = EntryText(MakeContainerEntry("list", TypeName<T>(), std::move(list)));
}

template <SavedScalar T>
void TagWriter::Write(std::string_view identifier, const std::map<std::string, T>& values) {
  std::string* slot = pending_->Slot(identifier);
  // Keys are checked like strings, so even a dict of numbers can end up on the codec path.
  if (!slot || tag_text::DictEntry(*slot, values)) return;
  json dict = json::object();
  for (const auto& [key, value] : values) dict[key] = EncodeScalar(value);
  *slot = EntryText(MakeContainerEntry("dict", TypeName<T>(), std::move(dict)));
}

SaveStatus TagWriter::Commit() {
  if (store_ == nullptr || !pending_) return SaveStatus{SaveError::Unexpected, 0};
  // A bad file name or identifier from any earlier write stops the commit before the store is
  // asked for anything, so the good writes are not saved on their own.
  if (pending_->error != SaveError::None) return SaveStatus{pending_->error, 0};
  // Whatever the store throws becomes a status, so callers have one way of seeing failure.
  try {
    return store_->CommitTags(*pending_);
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
