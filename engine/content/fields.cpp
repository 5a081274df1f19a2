// Field reading over nlohmann-json, kept out of the header so game files compile fast.
#include "engine/content/fields.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/link_queue.h"
#include "engine/content/prefab.h"
#include "engine/content/read_check.h"

namespace tw {

using nlohmann::json;

// These readers turn one JSON record into typed game values. Get() sits under them: it returns
// nullptr for a missing key and for null, so the output keeps the value the caller gave it, while
// a value of the wrong kind goes to Fail(), which throws with the file and the full field path.
// Object() and At() make child views that point back to their parent to build that path, so the
// parent must outlive them. References to objects are only queued here, in the LinkQueue.
bool IsFloatNumber(const json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // 1e39 is finite as a double but beyond the largest float, about 3.4e38.
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

Fields::Fields(const json* node, std::string_view file, LinkQueue* links, GameObject* fileRoot,
               ReadCheck* check)
    : node_(node), file_(file), links_(links), fileRoot_(fileRoot), check_(check) {
  if (check_) check_->Watch(node_, std::string(file_), {});
}

const json* Fields::Get(std::string_view key) const {
  if (!node_ || !node_->is_object()) return nullptr;
  auto it = node_->find(key);
  if (it == node_->end()) return nullptr;
  // Marked before the null test, so a key written as null counts as read too.
  if (check_) check_->MarkRead(&*it);
  if (it->is_null()) return nullptr;
  return &*it;
}

bool Fields::Has(std::string_view key) const { return Get(key) != nullptr; }

bool Fields::IsList(std::string_view key) const {
  const json* v = Get(key);
  return v && v->is_array();
}

bool Fields::IsRecord(std::string_view key) const {
  const json* v = Get(key);
  return v && v->is_object();
}

std::string Fields::PathOf(std::string_view key) const {
  std::string path;
  if (parent_) {
    // The parent supplies the path down to this view's own key, and the index follows it: for a
    // view made by At("waves", 2) on the top record, PathOf("hp") gives waves[2].hp.
    path = parent_->PathOf(key_);
    if (index_ >= 0) path += "[" + std::to_string(index_) + "]";
  } else if (!key_.empty()) {
    path = std::string(key_);
  }
  if (!key.empty()) {
    if (!path.empty()) path += ".";
    path += key;
  }
  return path;
}

void Fields::Fail(std::string_view key, const std::string& message) const {
  throw ContentError(std::string(file_), PathOf(key), message);
}

void Fields::Read(std::string_view key, bool& out) const {
  if (const json* v = Get(key)) {
    if (!v->is_boolean()) Fail(key, "expected true or false");
    out = v->get<bool>();
  }
}

void Fields::Read(std::string_view key, int& out) const {
  if (const json* v = Get(key)) {
    // A number written with a decimal point, such as 3.0, is not an integer to the parser and is
    // refused.
    if (!v->is_number_integer()) Fail(key, "expected a whole number");
    int64_t n = v->get<int64_t>();
    // Compared at 64 bits, so 3000000000 is reported instead of wrapping to a negative int.
    if (n < INT32_MIN || n > INT32_MAX) Fail(key, "number out of range");
    out = static_cast<int>(n);
  }
}

void Fields::Read(std::string_view key, float& out) const {
  if (const json* v = Get(key)) {
    if (!v->is_number()) Fail(key, "expected a number");
    // Separate from the test above so that a number too large for a float gets its own message.
    if (!IsFloatNumber(*v)) Fail(key, "number out of range");
    out = v->get<float>();
  }
}

void Fields::Read(std::string_view key, double& out) const {
  if (const json* v = Get(key)) {
    if (!v->is_number()) Fail(key, "expected a number");
    if (!std::isfinite(v->get<double>())) Fail(key, "number out of range");
    out = v->get<double>();
  }
}

void Fields::Read(std::string_view key, std::string& out) const {
  if (const json* v = Get(key)) {
    if (!v->is_string()) Fail(key, "expected a string");
    out = v->get<std::string>();
  }
}

namespace {
// Checks the length, both ends included, and that each entry fits a float, so that callers can
// convert entries without further tests.
bool NumberArray(const json& v, size_t minN, size_t maxN) {
  if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
  for (const auto& e : v)
    if (!IsFloatNumber(e)) return false;
  return true;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void Fields::Read(std::string_view key, Vec2& out) const {
  if (const json* v = Get(key)) {
    if (!NumberArray(*v, 2, 2)) Fail(key, "expected [x, y]");
    out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
  }
}

void Fields::Read(std::string_view key, Vec3& out) const {
  if (const json* v = Get(key)) {
    if (!NumberArray(*v, 2, 3)) Fail(key, "expected [x, y] or [x, y, z]");
    // A two-number position gets z = 0.
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() > 2 ? (*v)[2].get<float>() : 0.0f};
  }
}

namespace {
// Empty string on success, else what was wrong.
std::string ParseColor(const json& v, Color& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
    // Alpha stays 1 when the string has only six digits.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 1; i + 1 < s.size(); i += 2) {
      int hi = Hex(s[i]), lo = Hex(s[i + 1]);
      if (hi < 0 || lo < 0) return "bad hex digit in colour";
      // For "#FF8000", i runs 1, 3, 5 and i / 2 gives channels 0, 1, 2; the pair 80 becomes 8 * 16
      // + 0 = 128, then 128 / 255, about 0.5.
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return {};
  }
  if (!NumberArray(v, 3, 4)) return "expected [r, g, b, a] or \"#RRGGBB\"";
  // Numbers in a list are used as written, without the division by 255 that hex pairs get; a
  // missing alpha is 1.
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() > 3 ? v[3].get<float>() : 1.0f};
  return {};
}
}  // namespace

void Fields::Read(std::string_view key, Color& out) const {
  if (const json* v = Get(key)) {
    // ParseColor returns its complaint instead of throwing because it has no key to report; out is
    // untouched when it fails.
    if (std::string err = ParseColor(*v, out); !err.empty()) Fail(key, err);
  }
}

void Fields::Read(std::string_view key, std::vector<Color>& out) const {
  const json* v = Get(key);
  if (!v) return;
  if (!v->is_array()) Fail(key, "expected a list of colours");
  // The list is replaced before its entries are parsed, so a bad colour throws with out already
  // partly overwritten.
  out.assign(v->size(), Color{});
  for (size_t i = 0; i < v->size(); ++i)
    if (std::string err = ParseColor((*v)[i], out[i]); !err.empty()) Fail(key, err);
}

void Fields::Read(std::string_view key, std::vector<float>& out) const {
  if (const json* v = Get(key)) {
    // The whole list is checked before out is cleared, so a failure here leaves the caller's
    // values in place. SIZE_MAX means no upper limit on the length.
    if (!NumberArray(*v, 0, SIZE_MAX)) Fail(key, "expected a list of numbers");
    out.clear();
    for (const auto& e : *v) out.push_back(e.get<float>());
  }
}

void Fields::Read(std::string_view key, std::vector<int>& out) const {
  if (const json* v = Get(key)) {
    if (!v->is_array()) Fail(key, "expected a list of whole numbers");
    out.clear();
    for (const auto& e : *v) {
      if (!e.is_number_integer()) Fail(key, "expected a list of whole numbers");
      const int64_t n = e.get<int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) Fail(key, "number out of range");
      out.push_back(static_cast<int>(n));
    }
  }
}

void Fields::Read(std::string_view key, std::vector<std::string>& out) const {
  if (const json* v = Get(key)) {
    if (!v->is_array()) Fail(key, "expected a list of strings");
    out.clear();
    for (const auto& e : *v) {
      if (!e.is_string()) Fail(key, "expected a list of strings");
      out.push_back(e.get<std::string>());
    }
  }
}

void Fields::Read(std::string_view key, std::vector<Vec2>& out) const {
  const json* v = Get(key);
  if (!v) return;
  if (!v->is_array()) Fail(key, "expected a list of [x, y] points");
  out.clear();
  for (const auto& e : *v) {
    if (!NumberArray(e, 2, 2)) Fail(key, "expected a list of [x, y] points");
    out.push_back({e[0].get<float>(), e[1].get<float>()});
  }
}

void Fields::Read(std::string_view key, const Prefab*& out) const {
  if (const json* v = Get(key)) {
    if (!v->is_string()) Fail(key, "expected a template path");
    const std::string& path = v->get_ref<const std::string&>();
    // Asked first so that a wrong path is reported against this file and field.
    if (!Prefab::Exists(path)) Fail(key, "no template '" + path + "'");
    out = &Prefab::Get(path);
  }
}

void Fields::Read(std::string_view key, std::vector<const Prefab*>& out) const {
  std::vector<std::string> paths;
  Read(key, paths);
  // Without the key, paths is empty just as it is for a written []. Returning here keeps the
  // caller's list in the first case, while [] goes on to clear it.
  if (!Has(key)) return;
  out.clear();
  for (const auto& p : paths) {
    if (!Prefab::Exists(p)) Fail(key, "no template '" + p + "'");
    out.push_back(&Prefab::Get(p));
  }
}

bool Fields::ReadEnumRaw(std::string_view key, int64_t& number, std::string_view& name) const {
  const json* v = Get(key);
  if (!v) return false;
  if (v->is_number_integer()) {
    number = v->get<int64_t>();
    // The name is emptied for a number, whereas a string leaves number as it was; callers must
    // look at name first.
    name = {};
    return true;
  }
  if (v->is_string()) {
    // A view into the JSON document, not a copy, so it must not be used after the document is
    // gone.
    name = v->get_ref<const std::string&>();
    return true;
  }
  Fail(key, "expected a name or a number");
}

Fields Fields::Object(std::string_view key) const {
  Fields f;
  f.file_ = file_;
  f.links_ = links_;
  f.fileRoot_ = fileRoot_;
  f.check_ = check_;
  f.parent_ = this;
  f.key_ = key;
  // A missing or null record is no error: the view simply gets no node here, though it still knows
  // its path for messages.
  if (const json* v = Get(key)) {
    if (!v->is_object()) Fail(key, "expected a record");
    f.node_ = v;
    if (check_) check_->Watch(v, std::string(file_), PathOf(key));
  }
  return f;
}

size_t Fields::Count(std::string_view key) const {
  const json* v = Get(key);
  if (!v) return 0;
  if (!v->is_array()) Fail(key, "expected a list");
  return v->size();
}

Fields Fields::At(std::string_view key, size_t index) const {
  const json* v = Get(key);
  // Unlike Object(), a missing list or entry is an error, so callers loop up to Count().
  if (!v || !v->is_array() || index >= v->size()) Fail(key, "missing list entry " + std::to_string(index));
  Fields f;
  f.file_ = file_;
  f.links_ = links_;
  f.fileRoot_ = fileRoot_;
  f.check_ = check_;
  f.parent_ = this;
  f.key_ = key;
  f.index_ = static_cast<int>(index);
  // The entry's kind is not checked. If it is not a record, Get() finds no keys in it and reads
  // leave their outputs alone.
  f.node_ = &(*v)[index];
  if (check_) check_->Watch(f.node_, std::string(file_), PathOf(key) + "[" + std::to_string(index) + "]");
  return f;
}

// Keys come in sorted order, not in the order of the file, because nlohmann::json keeps objects in
// a sorted map.
std::vector<std::string> Fields::Keys() const {
  std::vector<std::string> keys;
  if (node_ && node_->is_object())
    for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
  // A caller that asks for the keys takes over the whole record, so all of its entries are marked
  // at once.
  if (check_) check_->MarkAll(node_);
  return keys;
}

void Fields::AddLink(std::string_view key, void* target, LinkFn fn) const {
  const json* v = Get(key);
  if (!v) return;
  if (!v->is_string()) Fail(key, "expected an object path");
  if (!links_) Fail(key, "object references are not allowed here");
  // The file and field path are built now, so a link that is dealt with later can still be
  // reported without this view.
  links_->Add({std::string(file_), PathOf(key), v->get<std::string>(), fileRoot_, target, fn});
}

void Fields::AddLinkAt(std::string_view key, size_t index, void* target, LinkFn fn) const {
  const json* v = Get(key);
  if (!v) return;
  const json& e = (*v)[index];
  std::string field = PathOf(key) + "[" + std::to_string(index) + "]";
  // A null entry queues nothing, so a list can keep an empty slot without shifting the indices
  // after it.
  if (e.is_null()) return;
  // Thrown directly rather than through Fail(), because the path has to include the index of the
  // entry.
  if (!e.is_string()) throw ContentError(std::string(file_), field, "expected an object path");
  if (!links_) throw ContentError(std::string(file_), field, "object references are not allowed here");
  links_->Add({std::string(file_), field, e.get<std::string>(), fileRoot_, target, fn});
}

}  // namespace tw
