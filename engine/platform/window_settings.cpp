// Reading and writing the window's settings file.
#include "engine/platform/window_settings.h"

#include <nlohmann/json.hpp>

#include "engine/save/durable_file.h"

namespace tw {

namespace {

constexpr const char* Format = "tw-window";
constexpr std::size_t MaxFileBytes = 4096;
constexpr int MaxCoordinate = 1 << 20;

// A missing key counts as success and leaves `out` untouched; the caller decides whether the value
// is required. False means the key is present but is not an integer (540.0 is refused too) or lies
// outside lo..hi, both ends included.
bool ReadInt(const nlohmann::json& j, const char* key, int lo, int hi, std::optional<int>& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number_integer()) return false;
  // Read wide and checked before narrowing: 4294967836 would otherwise turn into 540 as a 32-bit
  // int.
  const long long v = it->get<long long>();
  if (v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::optional<WindowSettings> WindowSettings::Parse(std::string_view text) {
  // The `false` turns exceptions off, so malformed text yields a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto format = j.find("format");
  if (format == j.end() || *format != Format) return std::nullopt;
  WindowSettings s;
  std::optional<int> w, h;
  if (!ReadInt(j, "width", MinWidth, MaxSide, w) || !ReadInt(j, "height", MinHeight, MaxSide, h) || !w || !h)
    return std::nullopt;
  s.width = *w;
  s.height = *h;
  if (!ReadInt(j, "x", -MaxCoordinate, MaxCoordinate, s.x) ||
      !ReadInt(j, "y", -MaxCoordinate, MaxCoordinate, s.y))
    return std::nullopt;
  // A place is only valid as a pair; Serialize keeps to the same rule by writing both coordinates
  // or neither.
  if (s.x.has_value() != s.y.has_value()) return std::nullopt;
  if (auto f = j.find("fullscreen"); f != j.end()) {
    if (!f->is_boolean()) return std::nullopt;
    s.fullscreen = f->get<bool>();
  }
  return s;
}

std::string WindowSettings::Serialize() const {
  nlohmann::json j = {{"format", Format}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
  if (x && y) {
    j["x"] = *x;
    j["y"] = *y;
  }
  return j.dump() + "\n";
}

WindowSettings WindowSettings::Load(const std::filesystem::path& file) {
  std::string text;
  if (ReadWholeFile(file, text, MaxFileBytes) != ReadFileResult::Ok) return {};
  return Parse(text).value_or(WindowSettings{});
}

SaveStatus WindowSettings::Store(const std::filesystem::path& file) const {
  std::error_code ec;
  // The error_code overload keeps a failure here from throwing; the caller gets the status of the
  // write that follows.
  std::filesystem::create_directories(file.parent_path(), ec);
  return WriteFileAtomically(file, Serialize());
}

// With w = 540 and a display starting at x = 0, x = -200 tests the point 70 and passes, while x =
// -300 tests -30 and fails. Right and bottom edges are exclusive, and the sums are done in long
// long so that large coordinates cannot overflow.
bool PlaceIsOnADisplay(int x, int y, int w, const std::vector<DisplayArea>& displays) {
  // The middle of a strip 24 points high along the top edge: where a title bar is grabbed.
  const long long mx = static_cast<long long>(x) + w / 2, my = static_cast<long long>(y) + 12;
  for (const DisplayArea& d : displays)
    if (mx >= d.x && mx < static_cast<long long>(d.x) + d.w && my >= d.y &&
        my < static_cast<long long>(d.y) + d.h)
      return true;
  return false;
}

}  // namespace tw
