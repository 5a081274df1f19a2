// The mended save: damaged files are kept aside and replaced by the backup, failed writes leave the
// old file, and a process killed in the middle of a commit leaves the old or the new tags.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>

#include "engine/save/tag_store.h"
#include "tests/engine/save/save_test_folder.h"

namespace tw {
namespace {

using testing::ReadBytes;
using testing::SaveTestFolder;
using testing::WriteBytes;

constexpr const char* File = "game.sav";
std::string Id(const char* tag) { return TagIdentifier(File, tag); }

// A profile whose every tag is derived from one number, so a mix of two commits shows.
void WriteProfile(TagWriter& writer, int n) {
  writer.Write(Id("level"), n);
  writer.Write(Id("points"), n * 10);
  writer.Write(Id("name"), "profile " + std::to_string(n));
  writer.Write(Id("odd"), n % 2 == 1);
  // The LL suffix makes the product 64-bit. In 32 bits it would overflow from n = 2148 on, since
  // 2148 * 1000003 is 2148006444.
  writer.Write(Id("when"), DateTime::FromMicroseconds(n * 1000003LL, DateTimeKind::Utc));
  // A long dictionary makes the file big enough that a kill lands inside the write.
  std::map<std::string, std::int32_t> paid;
  // For n = 3 the entries run from 3 to 202. ReadProfile checks the count and the last entry, so
  // keep both in step with this loop.
  for (int i = 0; i < 200; ++i) paid["entry_" + std::to_string(i)] = n + i;
  writer.Write(Id("paid"), paid);
}

SaveStatus CommitProfile(TagStore& store, int n) {
  TagWriter writer = store.OpenWriter(File);
  WriteProfile(writer, n);
  return writer.Commit();
}

// The profile number when every tag agrees on it; none for a missing or mixed profile.
std::optional<int> ReadProfile(TagStore& store) {
  // The level names the candidate number, and the other tags are then checked against what
  // WriteProfile would have stored for it.
  const auto level = store.Read<std::int32_t>(Id("level"));
  if (!level) return std::nullopt;
  const int n = *level;
  const auto paid = store.Read<std::map<std::string, std::int32_t>>(Id("paid"));
  // An empty optional differs from any value, so a missing or mistyped tag counts as a mismatch.
  // The tests of paid must keep their order: present, then 200 entries, then at(), which throws on
  // an absent key.
  if (store.Read<std::int32_t>(Id("points")) != n * 10 ||
      store.Read<std::string>(Id("name")) != "profile " + std::to_string(n) ||
      store.Read<bool>(Id("odd")) != (n % 2 == 1) ||
      store.Read<DateTime>(Id("when")) != DateTime::FromMicroseconds(n * 1000003LL, DateTimeKind::Utc) ||
      !paid || paid->size() != 200 || paid->at("entry_199") != n + 199) {
    return std::nullopt;
  }
  return n;
}

// A new store has nothing loaded yet, so the answer comes from the disk and not from the memory of
// the store that made the commit.
std::optional<int> ReadProfileFresh(const std::filesystem::path& folder) {
  TagStore store(folder);
  return ReadProfile(store);
}

// A saved profile 1, then profile 2 on top of it: "game.sav" holds 2, "game.sav.bak" holds 1.
void SaveTwoProfiles(const SaveTestFolder& folder) {
  TagStore store(folder.Path());
  ASSERT_TRUE(CommitProfile(store, 1).Ok());
  ASSERT_TRUE(CommitProfile(store, 2).Ok());
  // The exact list also shows that a successful commit leaves no temporary file behind.
  ASSERT_EQ(folder.Names(), (std::vector<std::string>{"game.sav", "game.sav.bak"}));
}

// The same count and seed give the same bytes again, so a test can rebuild the expected content
// instead of keeping a copy.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

TEST(SaveRecovery, TheBackupHoldsThePreviousCommit) {
  SaveTestFolder folder;
  SaveTwoProfiles(folder);
  // With the backup moved out of the way, the 2 read next must come from "game.sav" itself. The
  // backup is then given that name to be read in its turn.
  std::filesystem::rename(folder / "game.sav.bak", folder / "copy.sav");
  EXPECT_EQ(ReadProfileFresh(folder.Path()), 2);
  std::filesystem::rename(folder / "copy.sav", folder / "game.sav");
  EXPECT_EQ(ReadProfileFresh(folder.Path()), 1);
}

TEST(SaveRecovery, AnUnparsableFileIsKeptAsideAndTheBackupTakesItsPlace) {
  struct Case {
    const char* name;
    // Gets the good file's bytes and returns the damaged ones. The truncated case uses its input;
    // the others ignore it. The last two return valid JSON that is no tag file, so parsing alone
    // must not be enough to accept a file.
    std::function<std::string(const std::string&)> damage;
  };
  const Case cases[] = {
      {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
      {"random bytes", [](const std::string&) { return RandomBytes(3000, 7); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"other json", [](const std::string&) { return std::string(R"({"level": 5})"); }},
      {"json array", [](const std::string&) { return std::string("[1, 2, 3]"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveTestFolder folder;
    SaveTwoProfiles(folder);
    const std::string damaged = c.damage(ReadBytes(folder / "game.sav"));
    WriteBytes(folder / "game.sav", damaged);

    TagStore store(folder.Path());
    EXPECT_EQ(ReadProfile(store), 1) << "the backup is loaded";
    const FileLoadReport report = store.LoadReport(File);
    EXPECT_TRUE(report.damaged);
    EXPECT_TRUE(report.loadedBackup);
    // The backup was good, so the main file is the one thing set aside.
    ASSERT_EQ(report.keptAside.size(), 1u);
    EXPECT_EQ(ReadBytes(folder / "game.sav.damaged-1"), damaged) << "kept byte for byte";
    EXPECT_EQ(ReadProfileFresh(folder.Path()), 1) << "the backup was put back as the file";
    EXPECT_TRUE(store.FileExists(File));

    // The game goes on saving normally afterwards.
    ASSERT_TRUE(CommitProfile(store, 3).Ok());
    EXPECT_EQ(ReadProfileFresh(folder.Path()), 3);
    // The copy has to outlast later commits too, as it holds the player's damaged data.
    EXPECT_EQ(ReadBytes(folder / "game.sav.damaged-1"), damaged);
  }
}

TEST(SaveRecovery, WithoutAGoodBackupEveryTagIsMissingAndNothingIsDeleted) {
  SaveTestFolder folder;
  WriteBytes(folder / "game.sav", "{\"format\": \"tw-tags\", \"tags\": {\"level\": {");
  WriteBytes(folder / "game.sav.bak", RandomBytes(100, 3));
  TagStore store(folder.Path());
  EXPECT_FALSE(store.Exists(Id("level")));
  EXPECT_FALSE(store.FileExists(File));
  // Both files were moved, not copied, so neither original name is left. The next commit therefore
  // starts from no tags at all.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"game.sav.bak.damaged-1", "game.sav.damaged-1"}));
  EXPECT_EQ(ReadBytes(folder / "game.sav.bak.damaged-1"), RandomBytes(100, 3));
  ASSERT_TRUE(CommitProfile(store, 4).Ok());
  EXPECT_EQ(ReadProfileFresh(folder.Path()), 4);
}

TEST(SaveRecovery, DamagedCopiesNeverOverwriteEarlierOnes) {
  SaveTestFolder folder;
  WriteBytes(folder / "game.sav.damaged-1", "first");
  WriteBytes(folder / "game.sav.damaged-3", "third");
  // Numbers 1 and 3 are taken. The first pass fills the gap at 2, and the second finds 1 to 3 in
  // use and goes on to 4.
  for (const char* damage : {"second", "fourth"}) {
    WriteBytes(folder / "game.sav", damage);
    // Each pass needs its own store, because a store that has already loaded the file would not
    // have to look at the new damage.
    TagStore store(folder.Path());
    EXPECT_FALSE(store.FileExists(File));
  }
  EXPECT_EQ(ReadBytes(folder / "game.sav.damaged-1"), "first");
  EXPECT_EQ(ReadBytes(folder / "game.sav.damaged-2"), "second");
  EXPECT_EQ(ReadBytes(folder / "game.sav.damaged-3"), "third");
  EXPECT_EQ(ReadBytes(folder / "game.sav.damaged-4"), "fourth");
}

TEST(SaveRecovery, AFileWithAnUnreadableTagIsCopiedAsideBeforeItIsOverwritten) {
  SaveTestFolder folder;
  // The file as a whole is valid; just the level has a value that does not fit its type. So it
  // loads without the backup, and points stays readable.
  WriteBytes(folder / "game.sav", R"({"format": "tw-tags", "tags": {
      "level": {"type": "int32", "value": "twelve"}, "points": {"type": "int32", "value": 40}}})");
  const std::string original = ReadBytes(folder / "game.sav");
  TagStore store(folder.Path());
  EXPECT_FALSE(store.Read<std::int32_t>(Id("level")).has_value());
  EXPECT_EQ(store.Read<std::int32_t>(Id("points")), 40);
  // This commit replaces the level, after which "twelve" would exist nowhere but in the copy set
  // aside.
  ASSERT_TRUE(CommitProfile(store, 5).Ok());
  EXPECT_EQ(ReadBytes(folder / "game.sav.damaged-1"), original);
  // The file now on disk holds readable tags, so this commit has nothing to preserve.
  ASSERT_TRUE(CommitProfile(store, 6).Ok());
  EXPECT_FALSE(std::filesystem::exists(folder / "game.sav.damaged-2")) << "only once";
}

TEST(SaveRecovery, AFileDamagedAfterLoadingIsKeptAsideAtTheNextCommit) {
  SaveTestFolder folder;
  TagStore store(folder.Path());
  ASSERT_TRUE(CommitProfile(store, 1).Ok());
  WriteBytes(folder / "game.sav", "garbage");  // behind the store's back
  // The store still has profile 1 in memory, so the commit must look at the bytes on disk again
  // before turning them into the backup.
  ASSERT_TRUE(CommitProfile(store, 2).Ok());
  EXPECT_EQ(ReadBytes(folder / "game.sav.damaged-1"), "garbage");
  EXPECT_FALSE(std::filesystem::exists(folder / "game.sav.bak")) << "garbage is no backup";
  EXPECT_EQ(ReadProfileFresh(folder.Path()), 2);
}

TEST(SaveRecovery, AFailedCommitLeavesThePreviousFileAndReportsTheFailure) {
  SaveTestFolder folder;
  SaveTwoProfiles(folder);
  const std::string before = ReadBytes(folder / "game.sav");
  // The temporary file's name taken by a folder: creating it fails even for root.
  std::filesystem::create_directory(folder / "game.sav.tmp");
  TagStore store(folder.Path());
  // Loads the tags before the commit fails, so the second read below tests what the failure left
  // in memory.
  ASSERT_EQ(ReadProfile(store), 2);
  const SaveStatus status = CommitProfile(store, 3);
  EXPECT_EQ(status.error, SaveError::OpenFailed);
  EXPECT_NE(status.systemError, 0);
  EXPECT_EQ(ReadBytes(folder / "game.sav"), before);
  // Memory may take over the new tags after the file is in place, not before. Otherwise the store
  // would answer 3 while the disk holds 2.
  EXPECT_EQ(ReadProfile(store), 2) << "the store still answers what is on disk";
  // Once the obstacle is gone the same store saves again.
  std::filesystem::remove(folder / "game.sav.tmp");
  EXPECT_TRUE(CommitProfile(store, 3).Ok());
  EXPECT_EQ(ReadProfileFresh(folder.Path()), 3);
}

TEST(SaveRecovery, ADataFolderThatCannotExistFailsCleanly) {
  SaveTestFolder folder;
  WriteBytes(folder / "plain-file", "x");
  // The parent of the data folder is a regular file, so creating the folder fails whatever the
  // user's rights are.
  TagStore store(folder / "plain-file/data");
  EXPECT_FALSE(store.FileExists(File));
  EXPECT_FALSE(store.Read<std::int32_t>(Id("level")).has_value());
  EXPECT_EQ(CommitProfile(store, 1).error, SaveError::CreateFolderFailed);
  EXPECT_EQ(ReadBytes(folder / "plain-file"), "x");
}

TEST(SaveRecovery, AReadOnlyFolderFailsCleanly) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes into read-only folders; covered by the blocked-temporary-file "
                    "and file-as-folder tests";
  }
  SaveTestFolder folder;
  SaveTwoProfiles(folder);
  // Read and execute rights still allow the existing files to be listed and opened. Without the
  // write right no new name can be made, so the commit already fails at creating its temporary
  // file.
  std::filesystem::permissions(folder.Path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  TagStore store(folder.Path());
  EXPECT_EQ(CommitProfile(store, 3).error, SaveError::OpenFailed);
  // The write right must come back before entries can be removed from the folder again.
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadProfileFresh(folder.Path()), 2);
}

// Runs `body` in a child process and returns its exit code (-1 when it did not exit normally).
int RunInChild(const std::function<int()>& body) {
  // The body's result becomes the exit code, so it has to lie within 0 to 255. _exit skips the
  // exit handlers and does not flush the output buffers copied from the parent, which would
  // otherwise print twice.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaveRecovery, ADiskThatFillsUpMidWriteLeavesThePreviousFile) {
  SaveTestFolder folder;
  SaveTwoProfiles(folder);
  const std::string before = ReadBytes(folder / "game.sav");
  // A file-size limit makes writes fail with EFBIG as a full disk would; in a child, so the limit
  // cannot touch the test runner's own output.
  const int code = RunInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // The 200 dictionary keys alone take 1690 characters (10 * 7 + 90 * 8 + 100 * 9), so a profile
    // crosses 1000 bytes while being written. SIGXFSZ is ignored above because by default it would
    // kill the child before write could return its error.
    const rlimit limit{1000, 1000};
    // A failed gtest check in the child would not reach the parent, so each step has its own exit
    // code and the parent's comparison shows which one went wrong.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    TagStore store(folder.Path());
    const SaveStatus status = CommitProfile(store, 3);
    if (status.Ok()) return 11;
    if (status.error != SaveError::WriteFailed) return 12;
    return ReadProfile(store) == 2 ? 0 : 13;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes(folder / "game.sav"), before);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"game.sav", "game.sav.bak"}))
      << "no temporary file is left";
}

TEST(SaveRecovery, AProcessKilledWhileSavingLeavesTheOldOrTheNewProfile) {
  SaveTestFolder folder;
  {
    // Profile 0 must exist before the first round, as each child reads its starting number from
    // the disk and exits with 2 when there is none.
    TagStore store(folder.Path());
    ASSERT_TRUE(CommitProfile(store, 0).Ok());
  }
  // The fixed seed repeats the random draws, but the delays are scaled by measured time, so the
  // moments of the kills still vary between runs.
  std::mt19937 random(12345);
  int last = 0;
  for (int round = 0; round < 40; ++round) {
    // The child reports each finished commit through a pipe, so the parent knows which profile
    // was last completed and can aim its kill inside the commit loop, whatever the build's speed.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const auto forked = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(report[0]);
      ::fcntl(report[1], F_SETFL, O_NONBLOCK);
      TagStore store(folder.Path());
      const std::optional<int> start = ReadProfile(store);
      if (!start) ::_exit(2);
      // The loop has no end of its own: the child runs until it is killed, or exits with 3 when a
      // commit fails.
      for (int n = *start + 1;; ++n) {
        if (!CommitProfile(store, n).Ok()) ::_exit(3);
        (void)!::write(report[1], &n, sizeof n);
      }
    }
    ::close(report[1]);
    int reported = -1;
    pollfd wait{report[0], POLLIN, 0};
    // Waits at most 20 seconds. If the child dies early, poll returns for the closed pipe and the
    // read below gets 0 bytes, which works because the parent has closed its own writing end.
    ASSERT_EQ(::poll(&wait, 1, 20000), 1) << "the child never committed";
    ASSERT_EQ(::read(report[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
    const auto firstCommit = std::chrono::steady_clock::now() - forked;
    // This span covers the child's start, its load and its first commit. The sleep is drawn from
    // zero to twice that: for 500 microseconds, from 0 to 1000.
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(firstCommit).count();
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, 2 * span)(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by signal shows that the child was still committing when it was killed; exit codes 2
    // and 3 would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
    ::fcntl(report[0], F_SETFL, O_NONBLOCK);
    // The child is gone, so nothing more arrives. Draining the pipe leaves the last reported
    // number, and the loop ends at the first read that does not return a whole int.
    for (int n; ::read(report[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) reported = n;
    ::close(report[0]);

    TagStore store(folder.Path());
    const std::optional<int> now = ReadProfile(store);
    ASSERT_TRUE(now.has_value()) << "round " << round << ": a mixed or missing profile";
    // The last reported commit, or the one the kill interrupted after its rename.
    EXPECT_TRUE(*now == reported || *now == reported + 1)
        << "round " << round << ": loaded " << *now << " after commit " << reported;
    // The child starts at the number after the stored one and reported at least one commit, so a
    // round that makes no progress has lost a save.
    EXPECT_GT(*now, last);
    // A torn main file could still give a valid profile through the backup, so the number alone
    // does not prove that the file survived the kill.
    EXPECT_FALSE(store.LoadReport(File).damaged) << "round " << round;
    if (std::filesystem::exists(folder / "game.sav.bak")) {
      // Read under its own name, the backup cannot be masked by a good "game.sav", and there is no
      // "check.sav.bak" to fall back on.
      std::filesystem::copy_file(folder / "game.sav.bak", folder / "check.sav",
                                 std::filesystem::copy_options::overwrite_existing);
      TagStore check(folder.Path());
      const auto level = check.Read<std::int32_t>(TagIdentifier("check.sav", "level"));
      EXPECT_TRUE(level.has_value()) << "round " << round << ": the backup must load too";
      std::filesystem::remove(folder / "check.sav");
    }
    last = *now;
  }
  // This covers the loads made by the children as well, since a file they set aside would still be
  // in the folder.
  for (const std::string& name : folder.Names()) {
    EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace tw
