// Reading and caching content files; a malformed file fails loudly with its name.
#include "engine/content/content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/content_error.h"

namespace tw {
namespace {

#ifndef TIDEWELL_CONTENT_DIR
// Resource paths name .json files under the root folder; Json() parses a file on first use and
// hands out references into a cache. Entries are held through unique_ptr, so a reference survives
// later loads and ends with ClearCache(), which SetRoot() also calls.
#define TIDEWELL_CONTENT_DIR "content"
#endif

std::string& RootRef() {
  static std::string root = TIDEWELL_CONTENT_DIR;
  return root;
}

std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> cache;
  return cache;
}

}  // namespace

const std::string& Content::Root() { return RootRef(); }
void Content::SetRoot(std::string folder) {
  RootRef() = std::move(folder);
  ClearCache();
}

std::string Content::FileOf(std::string_view resourcePath) {
  return RootRef() + "/" + std::string(resourcePath) + ".json";
}

bool Content::Exists(std::string_view resourcePath) {
  std::error_code ec;
  // With the error_code overload, a path that cannot be examined counts as absent instead of
  // throwing.
  return std::filesystem::is_regular_file(FileOf(resourcePath), ec);
}

const nlohmann::json& Content::Json(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return *it->second;
  std::string file = FileOf(resourcePath);
  std::ifstream in(file, std::ios::binary);
  // Failures throw before the emplace below, so nothing is cached and the next call reads the file
  // again.
  if (!in) throw ContentError(file, "", "file not found");
  std::stringstream buf;
  buf << in.rdbuf();
  auto parsed = std::make_unique<nlohmann::json>();
  try {
    // Text parsed as a string_view, as every reader does: one copy of the parser in the game.
    const std::string text = buf.str();
    *parsed = nlohmann::json::parse(std::string_view(text), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file, "", std::string("not valid JSON: ") + e.what());
  }
  // Taken before the pointer moves into the map; the parsed value itself stays where it is on the
  // heap.
  const nlohmann::json& ref = *parsed;
  cache.emplace(std::string(resourcePath), std::move(parsed));
  return ref;
}

void Content::Preload() {
  std::error_code ec;
  const std::filesystem::path root(RootRef());
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // Turns root/Levels/Level_One.json into Levels/Level_One, with forward slashes on every
    // platform, so the cache key matches the path that readers ask for.
    std::filesystem::path rel = it->path().lexically_relative(root);
    rel.replace_extension();
    try {
      Json(rel.generic_string());
    } catch (const ContentError&) {
    }
  }
}

std::vector<std::string> Content::List(std::string_view folder) {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::path dir = RootRef() + "/" + std::string(folder);
  // A missing folder sets ec and gives an empty list.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    out.push_back(std::string(folder) + "/" + e.path().stem().string());
  }
  // Directory order is unspecified; sorting makes the result the same on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

namespace {
std::vector<void (*)()>& Listeners() {
  static std::vector<void (*)()> listeners;
  return listeners;
}
}  // namespace

void Content::AddCacheListener(void (*onClear)()) {
  auto& l = Listeners();
  if (std::find(l.begin(), l.end(), onClear) == l.end()) l.push_back(onClear);
}

void Content::ClearCache() {
  // Listeners run while the cached JSON still exists, so whatever they drop may still point into
  // it.
  for (auto* fn : Listeners()) fn();
  Cache().clear();
}

}  // namespace tw
