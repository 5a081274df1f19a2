// The tag file as the store prints it: byte for byte what the JSON codec prints for the same tags,
// over every type and the strings that need escaping or are not UTF-8; and a commit of the same
// tags again allocates nothing.
#include <gtest/gtest.h>

#include "engine/save/tag_codec.h"
#include "engine/save/tag_store.h"
#include "tests/engine/save/save_test_folder.h"
#include "tests/support/allocation_counter.h"

namespace tw {
namespace {

using namespace tag_codec;
using testing::ReadBytes;
using testing::SaveTestFolder;
using testing::WriteBytes;

// Drives TagStore and the JSON codec side by side: each tag goes once through a TagWriter and once
// into a json document, and the file left by the commit must equal the serialized document.
// WriteProfile does this double entry for a wide set of tags, drawing on the shared string and
// time samples. The last test leaves the codec out and counts heap allocations around a repeated
// commit, so whatever it needs is built before the count starts.
constexpr const char* File = "game.sav";
std::string Id(std::string_view tag) { return TagIdentifier(File, tag); }

// Every call returns the same list of 13 strings in the same order, so callers can pair them by
// index. The entry with an embedded NUL passes its length of 10 explicitly; built from the bare
// literal it would stop before the NUL and lose the final dot.
const std::vector<std::string>& Strings() {
  static const std::vector<std::string> strings{"",
                                                "World1_Starter",
                                                "quote \" and backslash \\ and slash /",
                                                "\b\f\n\r\t",
                                                std::string("\x01\x1f\x7f nul:\0.", 10),
                                                "h\xc3\xa9llo \xe2\x82\xac \xf0\x9f\x90\x99",
                                                "bad \xff byte",
                                                "cut \xc3",
                                                "surrogate \xed\xa0\x80",
                                                "overlong \xc0\xaf",
                                                "past \xf4\x90\x80\x80",
                                                "\xe2\x82",
                                                "ok\xf0\x9f\x90"};
  return strings;
}

// The three samples each use a different DateTimeKind, and their last civil fields are 0, 123456
// and 999999, so both the kind and the fraction vary in the printed text.
std::vector<DateTime> Times() {
  return {*DateTime::FromCivil({2017, 1, 1, 0, 0, 0, 0}, DateTimeKind::Unspecified),
          *DateTime::FromCivil({2023, 7, 14, 8, 5, 9, 123456}, DateTimeKind::Local),
          *DateTime::FromCivil({1, 12, 31, 23, 59, 59, 999999}, DateTimeKind::Utc)};
}

// Writes a varied profile through `writer` and the same tags, encoded by the codec, into `doc`.
void WriteProfile(TagWriter& writer, json& doc, int round) {
  // Assigning by key replaces an entry of the same name and leaves the others alone, so a document
  // carried from round to round keeps the tags this profile does not touch.
  const auto put = [&](const std::string& tag, json entry) { doc[tag] = std::move(entry); };
  // The smallest int32 is spelled as a subtraction because 2147483648 does not fit an int literal.
  // The last element, stored as "int5", is the round number, so its value differs in every round.
  const std::int32_t ints[] = {0, -1, 9999999, 2147483647, -2147483647 - 1, round};
  for (size_t i = 0; i < std::size(ints); ++i) {
    writer.Write(Id("int" + std::to_string(i)), ints[i]);
    put("int" + std::to_string(i), MakeEntry("int32", EncodeScalar(ints[i])));
  }
  // Even rounds give true and odd rounds false, so over rounds 0, 1 and 2 this entry also changes
  // length in the file.
  writer.Write(Id("yes"), round % 2 == 0);
  put("yes", MakeEntry("bool", EncodeScalar(round % 2 == 0)));
  for (size_t i = 0; i < Strings().size(); ++i) {
    writer.Write(Id("text" + std::to_string(i)), Strings()[i]);
    put("text" + std::to_string(i), MakeEntry("string", EncodeScalar(std::string_view(Strings()[i]))));
  }
  for (size_t i = 0; i < Times().size(); ++i) {
    writer.Write(Id("when" + std::to_string(i)), Times()[i]);
    put("when" + std::to_string(i), MakeEntry("datetime", EncodeScalar(Times()[i])));
  }
  json ints_ = json::array(), flags = json::array(), names = json::array(), times = json::array();
  std::vector<std::int32_t> intList{3, -1, 2, round};
  std::vector<bool> flagList{true, false};
  for (std::int32_t v : intList) ints_.push_back(EncodeScalar(v));
  for (bool v : flagList) flags.push_back(EncodeScalar(v));
  for (const std::string& v : Strings()) names.push_back(EncodeScalar(std::string_view(v)));
  for (const DateTime& v : Times()) times.push_back(EncodeScalar(v));
  writer.Write(Id("ints"), intList);
  put("ints", MakeContainerEntry("list", "int32", ints_));
  writer.Write(Id("flags"), flagList);
  put("flags", MakeContainerEntry("list", "bool", flags));
  writer.Write(Id("names"), Strings());
  put("names", MakeContainerEntry("list", "string", names));
  writer.Write(Id("times"), Times());
  put("times", MakeContainerEntry("list", "datetime", times));
  // With no elements to look at, the "int32" expected here has to come from the vector's element
  // type. The empty map further down makes the same demand for "bool".
  writer.Write(Id("none"), std::vector<std::int32_t>{});
  put("none", MakeContainerEntry("list", "int32", json::array()));

  std::map<std::string, std::int32_t> paid{{"World1_Starter", 9999999}, {"", -5}, {"b\"\\", round}};
  std::map<std::string, std::string> labels;
  std::map<std::string, DateTime> stamps;
  // Pairs each string with its mirror in the list: the empty string at index 0 gets the value at
  // index 12, and index 6 maps to itself. Every sample is thereby used both as a key and as a
  // value.
  for (size_t i = 0; i < Strings().size(); ++i) labels[Strings()[i]] = Strings()[Strings().size() - 1 - i];
  for (size_t i = 0; i < Times().size(); ++i) stamps["t" + std::to_string(i)] = Times()[i];
  json paidJson = json::object(), labelsJson = json::object(), stampsJson = json::object();
  for (const auto& [k, v] : paid) paidJson[k] = EncodeScalar(v);
  for (const auto& [k, v] : labels) labelsJson[k] = EncodeScalar(std::string_view(v));
  for (const auto& [k, v] : stamps) stampsJson[k] = EncodeScalar(v);
  writer.Write(Id("paid"), paid);
  put("paid", MakeContainerEntry("dict", "int32", paidJson));
  writer.Write(Id("labels"), labels);
  put("labels", MakeContainerEntry("dict", "string", labelsJson));
  writer.Write(Id("stamps"), stamps);
  put("stamps", MakeContainerEntry("dict", "datetime", stampsJson));
  writer.Write(Id("empty"), std::map<std::string, bool>{});
  put("empty", MakeContainerEntry("dict", "bool", json::object()));
  // Tag names that need escaping, or are not UTF-8.
  writer.Write(Id("we\"ird\ttag"), std::int32_t{1});
  put("we\"ird\ttag", MakeEntry("int32", EncodeScalar(std::int32_t{1})));
  // The hex escape ends at the "t", which is not a hex digit, so the name is "bad", the byte 0xFE
  // and "tag". A following letter from a to f would be absorbed into the escape.
  writer.Write(Id("bad\xfetag"), std::int32_t{2});
  put("bad\xfetag", MakeEntry("int32", EncodeScalar(std::int32_t{2})));
}

TEST(SaveText, TheFileIsWhatTheCodecPrintsForTheSameTags) {
  SaveTestFolder folder;
  // Tags already in the file that this writer does not write stay as they were, unknown types too.
  WriteBytes(folder / File, R"({"format": "tw-tags", "formatVersion": 1, "tags": {
    "aaa_first": {"type": "float", "value": 1.5, "extra": [1, {"x": null}]},
    "int0": {"type": "int32", "value": 77},
    "zzz_last": {"type": "string", "value": "kept \u00e9"}}})");
  // The expectation starts from the planted file itself, so the foreign entries take part in the
  // comparison. WriteProfile then replaces "int0", turning 77 into 0, in this document and in the
  // store alike.
  json expected = *ParseTagFile(ReadBytes(folder / File));
  TagStore store(folder.Path());
  // Round 0 merges into the hand-written file, while rounds 1 and 2 merge into what the store
  // wrote itself, with only the round-dependent values changing.
  for (int round = 0; round < 3; ++round) {
    TagWriter writer = store.OpenWriter(File);
    WriteProfile(writer, expected, round);
    ASSERT_TRUE(writer.Commit().Ok());
    EXPECT_EQ(ReadBytes(folder / File), SerializeTagFile(expected)) << "round " << round;
    // Reads after the commit see what it wrote.
    EXPECT_EQ(store.Read<std::int32_t>(Id("int5")), round);
    EXPECT_EQ(store.Read<std::string>(Id("zzz_last")), "kept \xc3\xa9");
  }
  // And a fresh store reads the file back to the same tags.
  TagStore again(folder.Path());
  // A failed read turns into an empty vector here, so it shows up as 0 against 13 instead of
  // dereferencing an empty optional.
  EXPECT_EQ(again.Read<std::vector<std::string>>(Id("names")).value_or(std::vector<std::string>{}).size(),
            Strings().size());
  using Stamps = std::map<std::string, DateTime>;
  const std::optional<Stamps> stamps = again.Read<Stamps>(Id("stamps"));
  ASSERT_TRUE(stamps.has_value());
  // "t1" is the Local sample with the fraction 123456, so this also covers a time that is not a
  // whole second.
  EXPECT_EQ(stamps->at("t1"), Times()[1]);
}

TEST(SaveText, AnEmptyFileAndOneTagAreWhatTheCodecPrints) {
  SaveTestFolder folder;
  TagStore store(folder.Path());
  {
    TagWriter writer = store.OpenWriter(File);
    ASSERT_TRUE(writer.Commit().Ok());
  }
  // A commit without any writes still produces a file, namely the codec's form of an empty tag
  // set. The scope above ends the first writer before the second one is opened.
  EXPECT_EQ(ReadBytes(folder / File), SerializeTagFile(json::object()));
  TagWriter writer = store.OpenWriter(File);
  writer.Write(Id("essence"), std::int32_t{120});
  ASSERT_TRUE(writer.Commit().Ok());
  json one = json::object();
  one["essence"] = MakeEntry("int32", 120);
  EXPECT_EQ(ReadBytes(folder / File), SerializeTagFile(one));
}

TEST(SaveText, CommittingTheSameTagsAgainAllocatesNothing) {
  SaveTestFolder folder;
  TagStore store(folder.Path());
  // The identifiers are built up front because composing them makes strings, which would otherwise
  // count against the measured save.
  const std::string essence = Id("essence"), heroines = Id("heroines"), current = Id("current_heroine"),
                    gift = Id("lastgift"), mute = Id("mute");
  std::map<std::string, std::int32_t> paid{{"World1_Starter", 9999999}, {"World2_Heroine", 120}};
  const DateTime when = Times()[1];
  const auto save = [&](std::int32_t value) {
    TagWriter writer = store.OpenWriter(File);
    writer.Write(essence, value);
    writer.Write(heroines, paid);
    writer.Write(current, "World2_Heroine");
    writer.Write(gift, when);
    writer.Write(mute, value % 2 == 0);
    return writer.Commit();
  };
  ASSERT_TRUE(save(1).Ok());
  // The saves print 1 with false, 22 with true, then 4444 with true. The first two texts are
  // equally long and the third is two characters longer, so the measured commit also has to cope
  // with slightly more text than before.
  ASSERT_TRUE(save(22).Ok());  // the second commit sizes what the first could not (the backup's room)
  // The counted span covers the map update, opening the writer, five writes and the commit. The
  // status is checked after the second count is taken, which keeps the assertion's own work out of
  // it.
  const long before = tidewell::testing::AllocationCount();
  // The key already exists, so the map adds no node, and its 14 characters fit the short-string
  // buffer of the common standard libraries. A longer key could make the test itself allocate.
  paid["World2_Heroine"] = 333;
  const SaveStatus status = save(4444);
  const long made = tidewell::testing::AllocationCount() - before;
  ASSERT_TRUE(status.Ok());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(TagStore(folder.Path()).Read<std::int32_t>(essence), 4444);
  // The previous file became the backup, as in every commit.
  EXPECT_NE(ReadBytes(folder / (std::string(File) + ".bak")).find("\"value\": 22"), std::string::npos);
}

}  // namespace
}  // namespace tw
