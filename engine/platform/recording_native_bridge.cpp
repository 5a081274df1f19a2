// Appends the bridge's calls as JSON lines, one open-append-close per call (calls are rare).
#include "engine/platform/recording_native_bridge.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace tw {
namespace {

using Json = nlohmann::ordered_json;  // keeps "call" first on each line

// Turns each bridge call into one line of JSON and appends it to a file; no page is opened. The
// public methods hand their name and arguments to the line builder and return what the append
// reports, so true means that the line was written, not that the arguments were valid. Bytes that
// are not UTF-8 are replaced, because the default error handler would throw.
std::string Line(std::string_view call,
                 std::initializer_list<std::pair<const char*, std::string_view>> args) {
  Json record = Json::object();
  record["call"] = std::string(call);
  for (const auto& [key, value] : args) record[key] = std::string(value);
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

RecordingNativeBridge::RecordingNativeBridge(const std::filesystem::path& dataFolder)
    : path_(dataFolder / NativeCallsFileName) {}

bool RecordingNativeBridge::Review(std::string_view androidPackageName, std::string_view iosAppId) {
  return Append(Line("Review", {{"androidPackageName", androidPackageName}, {"iosAppId", iosAppId}}));
}

bool RecordingNativeBridge::ShowAppInStore(std::string_view androidPackageName, std::string_view iosAppId) {
  return Append(Line("ShowAppInStore", {{"androidPackageName", androidPackageName}, {"iosAppId", iosAppId}}));
}

bool RecordingNativeBridge::ShowFacebookPage(std::string_view pageName, std::string_view pageId) {
  return Append(Line("ShowFacebookPage", {{"pageName", pageName}, {"pageId", pageId}}));
}

bool RecordingNativeBridge::Share(std::string_view text, const std::filesystem::path& image) {
  const std::string imagePath = image.string();
  return Append(Line("Share", {{"text", text}, {"image", imagePath}}));
}

bool RecordingNativeBridge::MoveTaskToBack() { return Append(Line("MoveTaskToBack", {})); }

bool RecordingNativeBridge::Append(const std::string& line) {
  // The error code keeps a failed folder creation from throwing; the failure then shows when the
  // file does not open.
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  if (!out) return false;
  out << line << '\n';
  // Flushed before the stream's state is read, so that a write error such as a full disk turns the
  // result false.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace tw
