// A session recorded in the window (tests/scenarios/short_session.input: two holds that start a
// run and steer it, 30 s, on a 540 x 960 window) replays headless to the game it was.
#include <gtest/gtest.h>

#include <string>

#include "app/fingerprint.h"
#include "app/session.h"
#include "tests/support/test_host.h"

namespace tidewell::testing {
namespace {

// What the recorded session gave. They change with the game's rules, like the stored fingerprint
// in determinism_test.cpp: when a change of game behaviour is on purpose, take the values the
// failing test prints (from CI's build: GCC 12, `make test`) and say so in the commit.
constexpr int StoredFrames = 1800;
constexpr int StoredEssence = 5;
constexpr int StoredBestLevel = 2;
constexpr uint64_t StoredFingerprint = 0x45e106eb10aeef6cull;

std::string RecordingFile() {
  return std::string(TIDEWELL_CONTENT_DIR) + "/../tests/scenarios/short_session.input";
}

TEST(Replay, TheCommittedSessionReplaysToItsStoredResult) {
  app::Session session;
  std::string error;
  ASSERT_TRUE(session.LoadReplay(RecordingFile(), error)) << error;
  ASSERT_EQ(session.ReplayFrames(), StoredFrames);

  TestHost host(1);  // what --record and --replay use when no seed is given
  session.StartScreen();
  session.Begin(*host, "");
  host->Boot("PreGame");
  for (int f = 0; f < session.ReplayFrames(); ++f) {
    session.BeforeFrame(*host);
    host->Step();
    session.AfterFrame(*host);
  }
  ASSERT_EQ(session.End(*host), 0);
  const app::Session::Summary& got = session.Result();
  EXPECT_EQ(got.frames, StoredFrames);
  EXPECT_EQ(got.savedBestLevel, StoredBestLevel) << "the recorded holds no longer start and steer a run";
  EXPECT_EQ(got.savedEssence, StoredEssence);
  EXPECT_EQ(got.fingerprint, StoredFingerprint)
      << "The recorded session no longer replays to the stored game: essence " << got.savedEssence
      << ", best level " << got.savedBestLevel << ", fingerprint " << app::Hex(got.fingerprint) << " (stored "
      << app::Hex(StoredFingerprint) << ").\nIf the game changed on purpose, store these values in "
      << "tests/scenarios/replay_test.cpp and say so in the commit.";
}

}  // namespace
}  // namespace tidewell::testing
