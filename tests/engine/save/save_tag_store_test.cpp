// Typed tags: round trips, missing and mistyped tags, the writer's rules and deletion.
#include <gtest/gtest.h>

#include "engine/save/tag_store.h"
#include "tests/engine/save/save_test_folder.h"

namespace {
// The numbers are what the file stores, so they must stay fixed. SavedEnumRange below gives the
// first and last valid one, and a stored number outside 0 to 2 does not load.
enum class Mode : int { Off = 0, Low = 1, High = 2 };
}  // namespace

template <>
struct tw::SavedEnumRange<Mode> {
  static constexpr Mode first = Mode::Off;
  static constexpr Mode last = Mode::High;
};

namespace tw {
namespace {

using testing::ReadBytes;
using testing::SaveTestFolder;
using testing::WriteBytes;

constexpr const char* File = "game.sav";
std::string Id(const char* tag) { return TagIdentifier(File, tag); }

// Writes one tag of a hand-made file: {"format": "tw-tags", "tags": {...}}.
void WriteTagFile(const std::filesystem::path& path, const std::string& tagsJson) {
  WriteBytes(path, R"({"format": "tw-tags", "formatVersion": 1, "tags": )" + tagsJson + "}");
}

TEST(SaveTagStore, EveryTypeRoundTripsThroughTheFile) {
  SaveTestFolder folder;
  // The odd microseconds and the Local kind are there to be lost: equality includes the kind, so
  // dropping either of them in the file would fail the comparison.
  const DateTime when = *DateTime::FromCivil({2023, 7, 14, 8, 5, 9, 123456}, DateTimeKind::Local);
  // An empty key and a negative value are valid entries and must come back unchanged.
  const std::map<std::string, std::int32_t> paid{{"a", 0}, {"b", 9999999}, {"", -5}};
  const std::map<std::string, DateTime> times{{"x", when}};
  {
    TagStore store(folder.Path());
    TagWriter writer = store.OpenWriter(File);
    // The smallest 32-bit integer is written as a difference because 2147483648 does not fit an
    // int, so -2147483648 would have a wider type.
    writer.Write(Id("int"), std::int32_t{-2147483647 - 1});
    writer.Write(Id("bool"), true);
    // A two-byte UTF-8 letter, quotes and a line break: the last two must be escaped in JSON, and
    // the reader has to undo it.
    writer.Write(Id("text"), "h\xc3\xa9llo \"quoted\" \n");
    writer.Write(Id("when"), when);
    writer.Write(Id("mode"), Mode::High);
    writer.Write(Id("ints"), std::vector<std::int32_t>{3, 1, 2});
    writer.Write(Id("flags"), std::vector<bool>{true, false});
    writer.Write(Id("names"), std::vector<std::string>{"b", "a"});
    writer.Write(Id("paid"), paid);
    writer.Write(Id("times"), times);
    // An empty dictionary must come back as present and empty, which differs from a missing tag.
    writer.Write(Id("empty"), std::map<std::string, std::int32_t>{});
    ASSERT_TRUE(writer.Commit().Ok());
  }
  TagStore store(folder.Path());  // a fresh store reads the disk
  EXPECT_TRUE(store.FileExists(File));
  EXPECT_EQ(store.Read<std::int32_t>(Id("int")), -2147483647 - 1);
  EXPECT_EQ(store.Read<bool>(Id("bool")), true);
  EXPECT_EQ(store.Read<std::string>(Id("text")), "h\xc3\xa9llo \"quoted\" \n");
  EXPECT_EQ(store.Read<DateTime>(Id("when")), when);
  EXPECT_EQ(store.Read<Mode>(Id("mode")), Mode::High);
  EXPECT_EQ(store.Read<std::vector<std::int32_t>>(Id("ints")), (std::vector<std::int32_t>{3, 1, 2}));
  EXPECT_EQ(store.Read<std::vector<bool>>(Id("flags")), (std::vector<bool>{true, false}));
  EXPECT_EQ(store.Read<std::vector<std::string>>(Id("names")), (std::vector<std::string>{"b", "a"}));
  // The extra parentheses keep the macro from splitting its arguments at the comma between the
  // template arguments.
  EXPECT_EQ((store.Read<std::map<std::string, std::int32_t>>(Id("paid"))), paid);
  EXPECT_EQ((store.Read<std::map<std::string, DateTime>>(Id("times"))), times);
  EXPECT_EQ((store.Read<std::map<std::string, std::int32_t>>(Id("empty"))),
            (std::map<std::string, std::int32_t>{}));
  EXPECT_FALSE(store.LoadReport(File).damaged);
}

TEST(SaveTagStore, MissingFileAndMissingTagsLoadNothingAndWriteNothing) {
  SaveTestFolder folder;
  TagStore store(folder.Path());
  EXPECT_FALSE(store.FileExists(File));
  EXPECT_FALSE(store.Exists(Id("essence")));
  EXPECT_FALSE(store.Read<std::int32_t>(Id("essence")).has_value());
  EXPECT_FALSE(store.Read<Mode>(Id("mode")).has_value());
  // Asking for a file, a tag or a value must not create anything on disk.
  EXPECT_TRUE(folder.Names().empty());
}

TEST(SaveTagStore, ATagOfAnotherTypeIsNotLoadedWhileTheOthersAre) {
  SaveTestFolder folder;
  // The file is a valid tag file, and the faults sit in single tags. For example, 2147483648 is
  // one past the largest int32, and "bare" lacks the object with type and value.
  WriteTagFile(folder / File, R"({
      "good":    {"type": "int32", "value": 7},
      "asBool":  {"type": "bool", "value": true},
      "big":     {"type": "int32", "value": 2147483648},
      "float":   {"type": "int32", "value": 1.5},
      "noValue": {"type": "int32"},
      "bare":    12,
      "badTime": {"type": "datetime", "value": {"time": "2017-02-30T00:00:00.000000", "kind": "utc"}},
      "badKind": {"type": "datetime", "value": {"time": "2017-01-01T00:00:00.000000", "kind": "UTC"}},
      "badDict": {"type": "dict", "of": "int32", "value": {"a": 1, "b": "two"}},
      "listOf":  {"type": "list", "of": "string", "value": [1, 2]},
      "mode":    {"type": "enum", "value": 3},
      "modeInt": {"type": "int32", "value": 1}})");
  TagStore store(folder.Path());
  EXPECT_EQ(store.Read<std::int32_t>(Id("good")), 7);
  for (const char* tag : {"asBool", "big", "float", "noValue", "bare"}) {
    // Exists reports that the tag is in the file, whether or not it can be read as the type asked
    // for.
    EXPECT_TRUE(store.Exists(Id(tag))) << tag;
    EXPECT_FALSE(store.Read<std::int32_t>(Id(tag)).has_value()) << tag;
  }
  EXPECT_FALSE(store.Read<std::string>(Id("good")).has_value());
  EXPECT_FALSE(store.Read<DateTime>(Id("badTime")).has_value());
  EXPECT_FALSE(store.Read<DateTime>(Id("badKind")).has_value());
  EXPECT_FALSE((store.Read<std::map<std::string, std::int32_t>>(Id("badDict"))).has_value());
  EXPECT_FALSE((store.Read<std::map<std::string, bool>>(Id("good"))).has_value());
  // The tag declares strings but holds numbers, so it fails as strings by its elements and as
  // integers by its declared type.
  EXPECT_FALSE(store.Read<std::vector<std::string>>(Id("listOf")).has_value());
  EXPECT_FALSE(store.Read<std::vector<std::int32_t>>(Id("listOf")).has_value());
  EXPECT_FALSE(store.Read<Mode>(Id("mode")).has_value()) << "3 is outside the declared range";
  // An enum can also be read from an int32 tag, as long as the number is within the range: 1 gives
  // Low.
  EXPECT_EQ(store.Read<Mode>(Id("modeInt")), Mode::Low);
  EXPECT_EQ(store.Read<bool>(Id("asBool")), true);
  // Tags that do not fit their type are no file damage, so the backup must not replace the file
  // because of them.
  EXPECT_FALSE(store.LoadReport(File).damaged);
}

TEST(SaveTagStore, CommitStoresAllWrittenTagsAndKeepsTheOthers) {
  SaveTestFolder folder;
  TagStore store(folder.Path());
  TagWriter first = store.OpenWriter(File);
  first.Write(Id("a"), 1);
  first.Write(Id("b"), 2);
  ASSERT_TRUE(first.Commit().Ok());

  // Covers three cases at once: b is overwritten, c is new, and a is not mentioned and must
  // survive.
  TagWriter second = store.OpenWriter(File);
  second.Write(Id("b"), 20);
  second.Write(Id("c"), "three");
  // Writes stay in the writer until Commit, so the store goes on answering with the committed
  // tags.
  EXPECT_EQ(store.Read<std::int32_t>(Id("b")), 2) << "nothing changes before the commit";
  EXPECT_FALSE(store.Exists(Id("c")));
  ASSERT_TRUE(second.Commit().Ok());

  TagStore fresh(folder.Path());
  EXPECT_EQ(fresh.Read<std::int32_t>(Id("a")), 1);
  EXPECT_EQ(fresh.Read<std::int32_t>(Id("b")), 20);
  EXPECT_EQ(fresh.Read<std::string>(Id("c")), "three");
  // The later write of a tag wins, and the stored type is the last one written.
  TagWriter third = fresh.OpenWriter(File);
  third.Write(Id("a"), false);
  third.Write(Id("a"), true);
  ASSERT_TRUE(third.Commit().Ok());
  // The tag was an int32 of 1 before. Its type was replaced with its value, so the old type no
  // longer reads it.
  EXPECT_FALSE(fresh.Read<std::int32_t>(Id("a")).has_value());
  EXPECT_EQ(fresh.Read<bool>(Id("a")), true);
}

TEST(SaveTagStore, IdentifiersOutsideTheWritersFileFailTheWholeCommit) {
  SaveTestFolder folder;
  TagStore store(folder.Path());
  // The rows lack a tag part, name another file, leave the tag or the file name empty, or put a
  // folder in front of the name.
  const char* bad[] = {
      "game.sav", "other.sav?tag=a", "game.sav?tag=", "?tag=a", "../game.sav?tag=a", "dir/game.sav?tag=a"};
  for (const char* id : bad) {
    TagWriter writer = store.OpenWriter(File);
    // This write is valid by itself. It must not reach the disk either, because one bad identifier
    // rejects the commit as a whole.
    writer.Write(Id("fine"), 1);
    writer.Write(id, 2);
    const SaveStatus status = writer.Commit();
    EXPECT_EQ(status.error, SaveError::InvalidIdentifier) << id;
    EXPECT_FALSE(store.Exists(id)) << id;
  }
  EXPECT_FALSE(store.FileExists(File));
  for (const char* file : {"", ".", "..", "a/b"}) {
    // Nothing was written here, so the file name itself must be refused. The names "." and ".."
    // stand for folders, and "a/b" would lead into another one.
    EXPECT_EQ(store.OpenWriter(file).Commit().error, SaveError::InvalidIdentifier) << file;
    EXPECT_EQ(store.DeleteFile(file).error, SaveError::InvalidIdentifier) << file;
  }
  EXPECT_TRUE(folder.Names().empty());
}

TEST(SaveTagStore, TheFolderIsCreatedAtTheFirstCommit) {
  SaveTestFolder folder;
  // Neither of the two folder levels exists yet, so the commit has to create both.
  TagStore store(folder / "deep/er");
  EXPECT_FALSE(store.FileExists(File));
  TagWriter writer = store.OpenWriter(File);
  writer.Write(Id("a"), 1);
  ASSERT_TRUE(writer.Commit().Ok());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "deep/er/game.sav"));
}

TEST(SaveTagStore, DeleteRemovesTheFileAndItsBackupButNotDamagedCopies) {
  SaveTestFolder folder;
  WriteBytes(folder / "game.sav.damaged-1", "old damage");
  TagStore store(folder.Path());
  for (int i = 0; i < 2; ++i) {  // the second commit leaves a backup
    TagWriter writer = store.OpenWriter(File);
    writer.Write(Id("a"), i);
    ASSERT_TRUE(writer.Commit().Ok());
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"game.sav", "game.sav.bak", "game.sav.damaged-1"}));
  // The backup has to go along with the file, because a store that finds just a backup loads it,
  // and the deleted tags would come back.
  EXPECT_TRUE(store.DeleteFile(File).Ok());
  EXPECT_FALSE(store.FileExists(File));
  EXPECT_FALSE(store.Exists(Id("a")));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"game.sav.damaged-1"}));
  EXPECT_TRUE(store.DeleteFile(File).Ok()) << "deleting a missing file is no failure";
}

TEST(SaveTagStore, InvalidUtf8IsStoredReplacedInsteadOfFailing) {
  SaveTestFolder folder;
  TagStore store(folder.Path());
  TagWriter writer = store.OpenWriter(File);
  // The literal is split because b is a hex digit: in one piece, \xffb would be read as a single
  // escape that does not fit a char.
  writer.Write(Id("text"), std::string_view("a\xff"
                                            "b"));
  writer.Write(Id("dict"), std::map<std::string, std::int32_t>{{"k\xfe", 1}});
  ASSERT_TRUE(writer.Commit().Ok());
  TagStore fresh(folder.Path());
  // The invalid byte became the three bytes of U+FFFD, the Unicode replacement character, while
  // the letters around it are kept.
  EXPECT_EQ(fresh.Read<std::string>(Id("text")),
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(fresh.Read<std::int32_t>(Id("dict")), std::nullopt);
  // Checks that the entry was kept despite the invalid byte in its key.
  EXPECT_EQ((fresh.Read<std::map<std::string, std::int32_t>>(Id("dict"))->size()), 1u);
}

}  // namespace
}  // namespace tw
