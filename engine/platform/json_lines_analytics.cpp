// Writes analytics events as JSON lines, one open-append-close per event (events are rare).
#include "engine/platform/json_lines_analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace tw {
namespace {

using Json = nlohmann::ordered_json;  // keeps "type" first on each line

Json ToJson(const AnalyticsValue& value) {
  return std::visit([](const auto& v) { return Json(v); }, value);
}

std::string Dump(const Json& record) {
  // Replacing bad UTF-8 keeps a line well-formed where the default would throw.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// True when the file is missing, empty or ends with a newline. A line cut short by a crash
// would otherwise swallow the next record.
bool EndsCleanly(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return true;
  std::streamoff size = in.tellg();
  if (size <= 0) return true;
  in.seekg(size - 1);
  char last = '\n';
  in.get(last);
  return !in || last == '\n';
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataFolder)
    : path_(dataFolder / AnalyticsFileName) {}

void JsonLinesAnalytics::CustomEvent(std::string_view name, const AnalyticsParams& params) {
  Json record = Json::object();
  record["type"] = "custom";
  record["name"] = std::string(name);
  Json fields = Json::object();
  for (const auto& [key, value] : params) fields[key] = ToJson(value);
  record["params"] = std::move(fields);
  Append(Dump(record));
}

void JsonLinesAnalytics::StoreOpened(StoreType type) {
  Json record = Json::object();
  record["type"] = "store_opened";
  record["store_type"] = std::string(ToString(type));
  Append(Dump(record));
}

void JsonLinesAnalytics::SocialShare(ShareType type, std::string_view network) {
  Json record = Json::object();
  record["type"] = "social_share";
  record["share_type"] = std::string(ToString(type));
  record["network"] = std::string(network);
  Append(Dump(record));
}

void JsonLinesAnalytics::Append(const std::string& line) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  const bool repair = !EndsCleanly(path_);
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  if (out) {
    if (repair) out.put('\n');
    out << line << '\n';
    out.flush();
  }
  if (!out) ++failedWrites_;
}

}  // namespace tw
