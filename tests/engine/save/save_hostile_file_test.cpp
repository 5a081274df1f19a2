// Files a hostile tester leaves in the data folder: nesting deeper than the format makes, a lone
// backup, names that are not regular files. None may crash, hang or cost the good profile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "engine/save/tag_store.h"
#include "tests/engine/save/save_test_folder.h"

namespace tw {
namespace {

using testing::ReadBytes;
using testing::SaveTestFolder;
using testing::WriteBytes;

constexpr const char* File = "game.sav";
std::string Id(const char* tag) { return TagIdentifier(File, tag); }

// Writes a single tag; tags already stored in the file survive the commit. The status is returned
// rather than asserted, so the call can also run on the helper thread of FinishesSoon.
SaveStatus CommitEssence(TagStore& store, int essence) {
  TagWriter writer = store.OpenWriter(File);
  writer.Write(Id("essence"), essence);
  return writer.Commit();
}

std::string GoodFile(int essence) {
  return R"({"format": "tw-tags", "formatVersion": 1, "tags": {"essence": {"type": "int32", "value": )" +
         std::to_string(essence) + "}}}";
}

// A valid tag file whose one unknown tag nests `depth` arrays deep.
std::string NestedFile(int depth) {
  // The essence here is a readable 5, different from the 777 in the backup, so the value read
  // later tells which of the two files was loaded.
  std::string text = R"({"format": "tw-tags", "formatVersion": 1, "tags": {"essence": )"
                     R"({"type": "int32", "value": 5}, "deep": {"type": "list", "value": )";
  // The brackets balance, depth 3 giving [[[]]], so the text stays well-formed JSON and a refusal
  // can come from the depth alone.
  text.append(static_cast<std::size_t>(depth), '[');
  text.append(static_cast<std::size_t>(depth), ']');
  text += "}}}";
  return text;
}

TEST(SaveHostileFile, NestingDeeperThanTheFormatMakesIsDamagedAndTheBackupLoads) {
  // 200,000 levels (400 kB) overflowed the stack when the tags were copied for a commit.
  SaveTestFolder folder;
  const std::string deep = NestedFile(200000);
  WriteBytes(folder / "game.sav", deep);
  WriteBytes(folder / "game.sav.bak", GoodFile(777));
  TagStore store(folder.Path());
  EXPECT_EQ(store.Read<std::int32_t>(Id("essence")), 777);
  const FileLoadReport report = store.LoadReport(File);
  EXPECT_TRUE(report.damaged);
  EXPECT_TRUE(report.loadedBackup);
  // Compared inside EXPECT_TRUE, a mismatch prints just the message; EXPECT_EQ would print both
  // 400 kB strings.
  EXPECT_TRUE(ReadBytes(folder / "game.sav.damaged-1") == deep) << "kept aside byte for byte";
  ASSERT_TRUE(CommitEssence(store, 778).Ok());
  EXPECT_EQ(TagStore(folder.Path()).Read<std::int32_t>(Id("essence")), 778);
}

TEST(SaveHostileFile, ModestNestingInAnUnknownTagIsKeptThroughACommit) {
  SaveTestFolder folder;
  WriteBytes(folder / "game.sav", NestedFile(3));
  TagStore store(folder.Path());
  EXPECT_FALSE(store.LoadReport(File).damaged);
  ASSERT_TRUE(CommitEssence(store, 9).Ok());
  TagStore again(folder.Path());
  // The commit wrote essence alone, so "deep" is here because tags the writer did not touch are
  // carried over.
  EXPECT_TRUE(again.Exists(Id("deep")));
  EXPECT_EQ(again.Read<std::int32_t>(Id("essence")), 9);
}

TEST(SaveHostileFile, AMissingFileWithAGoodBackupLoadsTheBackup) {
  SaveTestFolder folder;
  WriteBytes(folder / "game.sav.bak", GoodFile(777));
  {
    TagStore store(folder.Path());
    EXPECT_EQ(store.Read<std::int32_t>(Id("essence")), 777);
    EXPECT_TRUE(store.LoadReport(File).loadedBackup);
    // A missing file is not a damaged one: the backup is used, but nothing was there to set aside.
    EXPECT_FALSE(store.LoadReport(File).damaged);
    TagWriter writer = store.OpenWriter(File);
    // Essence is deliberately not written, so finding 777 after the commit proves that the tags
    // loaded from the backup went into the new file.
    writer.Write(Id("level"), 3);
    ASSERT_TRUE(writer.Commit().Ok());
  }
  // The next save put the backup's tags back under the file's name; the backup itself stays.
  TagStore store(folder.Path());
  EXPECT_EQ(store.Read<std::int32_t>(Id("essence")), 777);
  EXPECT_EQ(store.Read<std::int32_t>(Id("level")), 3);
  EXPECT_EQ(ReadBytes(folder / "game.sav.bak"), GoodFile(777));
}

// Runs `body` on a helper thread; false when it has not finished within 20 s (it is then left).
bool FinishesSoon(std::function<void()> body) {
  // Shared with the thread, because after a timeout this function returns while the thread may
  // still go on to set the promise.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  // Detached because joining would wait for the very hang being tested, and destroying a joinable
  // std::thread ends the program. A future from std::async would also wait in its destructor.
  std::thread([body = std::move(body), done] {
    body();
    done->set_value();
  }).detach();
  return finished.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

TEST(SaveHostileFile, AFifoInPlaceOfTheFileIsSetAsideWithoutBlocking) {
  struct Case {
    const char* name;
    bool backupIsFifoToo;
  };
  for (const Case c : {Case{"file", false}, Case{"file and backup", true}}) {
    SCOPED_TRACE(c.name);
    SaveTestFolder folder;
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a plain open would hang the load.
    ASSERT_EQ(::mkfifo((folder / "game.sav").c_str(), 0644), 0);
    if (c.backupIsFifoToo) {
      ASSERT_EQ(::mkfifo((folder / "game.sav.bak").c_str(), 0644), 0);
    } else {
      WriteBytes(folder / "game.sav.bak", GoodFile(41));
    }
    // The lambdas below copy this pointer, so a helper thread left behind after a timeout still
    // has a live store.
    auto store = std::make_shared<TagStore>(folder.Path());
    std::optional<std::int32_t> essence;
    ASSERT_TRUE(FinishesSoon([&, store] { essence = store->Read<std::int32_t>(Id("essence")); }))
        << "opening the save blocked on a FIFO";
    EXPECT_EQ(essence, c.backupIsFifoToo ? std::nullopt : std::optional<std::int32_t>(41));
    EXPECT_TRUE(store->LoadReport(File).damaged);
    struct stat info {};
    // lstat looks at the name without opening it; reading the FIFO like the other kept copies
    // could block the test itself. Its type shows that the FIFO itself was moved, not replaced by
    // a regular file.
    ASSERT_EQ(::lstat((folder / "game.sav.damaged-1").c_str(), &info), 0) << "set aside";
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    SaveStatus status;
    ASSERT_TRUE(FinishesSoon([&, store] { status = CommitEssence(*store, 42); })) << "saving blocked";
    EXPECT_TRUE(status.Ok()) << SaveErrorName(status.error);
    EXPECT_EQ(TagStore(folder.Path()).Read<std::int32_t>(Id("essence")), 42);
  }
}

TEST(SaveHostileFile, AFifoAsTheTemporaryFileDoesNotBlockTheCommit) {
  SaveTestFolder folder;
  // Opening a FIFO for writing waits for a reader in the same way, so a commit that simply opened
  // a leftover temporary name would hang.
  ASSERT_EQ(::mkfifo((folder / "game.sav.tmp").c_str(), 0644), 0);
  auto store = std::make_shared<TagStore>(folder.Path());
  SaveStatus status;
  ASSERT_TRUE(FinishesSoon([&, store] { status = CommitEssence(*store, 7); })) << "saving blocked";
  EXPECT_TRUE(status.Ok()) << SaveErrorName(status.error);
  EXPECT_EQ(TagStore(folder.Path()).Read<std::int32_t>(Id("essence")), 7);
}

}  // namespace
}  // namespace tw
