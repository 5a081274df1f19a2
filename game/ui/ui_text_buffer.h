// Helpers of the score and level texts: a stack buffer for building them without heap work, and
// the reading of colour-gradient preset names from content.
#pragma once

#include <algorithm>
#include <charconv>
#include <string_view>

namespace tw {
class Fields;
struct GradientPreset;
}  // namespace tw

namespace tidewell {

/// Appends to a fixed buffer; the score and level texts are a few dozen characters at most.
struct TextBuffer {
  char data[48];
  size_t size = 0;
  void Add(std::string_view s) {
    size_t n = std::min(s.size(), sizeof(data) - size);
    s.copy(data + size, n);
    size += n;
  }
  void Add(int v) {
    auto [end, ec] = std::to_chars(data + size, data + sizeof(data), v);
    if (ec == std::errc()) size = static_cast<size_t>(end - data);
  }
  std::string_view View() const { return {data, size}; }
};

/// Reads field `key` as the name of a preset of content/UI/gradients.json ("" for none); an unknown
/// name fails loudly, naming the file and the field.
void ReadGradientPreset(const tw::Fields& fields, std::string_view key, const tw::GradientPreset*& out);

}  // namespace tidewell
