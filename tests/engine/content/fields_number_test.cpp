// Numbers read from content fit the type they are read into, or the reading fails with the file
// and the field (the parser itself refuses numbers beyond a double, such as 1e999).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/fields.h"

namespace {

// The field path of the error raised by reading `text`'s "v" with `read`, or "" when none.
template <class Read>
std::string FailingField(const char* text, Read read) {
  const nlohmann::json node = nlohmann::json::parse(text);
  const tw::Fields fields(&node, "T/Thing.json");
  try {
    read(fields);
  } catch (const tw::ContentError& e) {
    EXPECT_EQ(e.File(), "T/Thing.json");
    return e.Field();
  }
  return "";
}

TEST(FieldsNumber, NumbersThatOverflowTheirTypeFailWithTheField) {
  struct Case {
    const char* text;
    std::string field;  // "" when the value reads
  };
  // clang-format off
  const Case floats[] = {
      {R"({"v": 1e308})", "v"},   {R"({"v": -1e39})", "v"},
      {R"({"v": 3.0e38})", ""},   {R"({"v": -2})", ""},
  };
  // clang-format on
  for (const Case& c : floats) {
    SCOPED_TRACE(c.text);
    float out = 0;
    EXPECT_EQ(FailingField(c.text, [&](const tw::Fields& f) { f.Read("v", out); }), c.field);
    EXPECT_TRUE(std::isfinite(out));
  }
  const Case lists[] = {
      {R"({"v": [1, 1e308]})", "v"},
      {R"({"v": [0.5, 2]})", ""},
  };
  for (const Case& c : lists) {
    SCOPED_TRACE(c.text);
    tw::Vec2 point;
    std::vector<float> numbers;
    tw::Color color;
    EXPECT_EQ(FailingField(c.text, [&](const tw::Fields& f) { f.Read("v", point); }), c.field);
    EXPECT_EQ(FailingField(c.text, [&](const tw::Fields& f) { f.Read("v", numbers); }), c.field);
    EXPECT_EQ(FailingField(R"({"v": [1, 1, 1e300]})", [&](const tw::Fields& f) { f.Read("v", color); }), "v");
  }
  std::vector<int> whole;
  EXPECT_EQ(FailingField(R"({"v": [1, 5000000000]})", [&](const tw::Fields& f) { f.Read("v", whole); }), "v");
}

}  // namespace
