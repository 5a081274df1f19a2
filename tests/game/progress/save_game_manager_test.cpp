// The save-file service: defaults of a first start, partial files, the full round trip, and the
// mended behaviour with damaged files and failed writes.
#include "game/progress/save_game_manager.h"

#include <gtest/gtest.h>

#include "tests/game/progress/save_profile_fixture.h"

namespace tidewell::testing {
namespace {

using Register = GameManager::Register;
using tw::testing::ReadBytes;
using tw::testing::WriteBytes;

// The register a new profile ends up with. 9999999 is also the ceiling an entry is clamped to on
// load, as the hostile profile tests show with 2000000000.
const Register NewHeroines{{"World1_Pearl", 9999999}, {"World1_Starter", 9999999}};

// The result of FromCivil is dereferenced unchecked, so callers must pass a real calendar date and
// time. The kind is fixed to Utc because the round trip compares the kind as well as the moment.
tw::DateTime Utc(int y, int mo, int d, int h, int mi, int s, int us) {
  return *tw::DateTime::FromCivil({y, mo, d, h, mi, s, us}, tw::DateTimeKind::Utc);
}

// Every profile field next to the values of a new profile.
void ExpectNewProfile(const GameManager& p) {
  // Reads the profile in memory and not the file, so it holds for a start with no file, a deleted
  // one, an unreadable one or a folder that cannot be made. The checks are EXPECTs, so one run
  // lists every field that differs.
  EXPECT_EQ(p.HighScoreLevel(), 0);
  EXPECT_EQ(p.HighScorePoint(), 0);
  EXPECT_EQ(p.Essence(), 0);
  EXPECT_EQ(p.Heroines(), NewHeroines);
  EXPECT_TRUE(p.Shortcuts().empty());
  EXPECT_EQ(p.CurrentHeroine(), "World1_Starter");
  EXPECT_FALSE(p.RatedGame());
  EXPECT_FALSE(p.LikedOnFacebook());
  EXPECT_EQ(p.LastGiftTime(), GameManager::DefaultLastGiftTime());
  EXPECT_EQ(p.GooglePlayLoginStatus(), GooglePlayLoginStatus::NeverTried);
}

TEST_F(SaveProfileTest, AFirstStartLoadsTheDefaultsAndWritesNothing) {
  Start();
  ExpectNewProfile(Profile());
  // Spelled out as text on purpose: the comparison with DefaultLastGiftTime() in ExpectNewProfile
  // would follow a changed default without failing.
  EXPECT_EQ(tw::FormatDateTime(Profile().LastGiftTime()), "2017-01-01T00:00:00.000000");
  EXPECT_EQ(Profile().LastGiftTime().Kind(), tw::DateTimeKind::Unspecified);
  EXPECT_FALSE(Save().SaveGameExists());
  EXPECT_TRUE(folder_.Names().empty()) << "loading never writes";
}

TEST_F(SaveProfileTest, AFileWithSomeTagsLoadsThemAndDefaultsTheRest) {
  // Four tags are written and the others are absent, not empty, so each missing tag has to fall
  // back by itself while its neighbours load.
  WriteSaveFile([](tw::TagWriter& w) {
    w.Write(Id("high_score_level"), 31);
    w.Write(Id("essence"), 75);
    w.Write(Id("heroines"), Register{{"World2_Eel", 40}});
    w.Write(Id("rated"), true);
  });
  Start();
  const GameManager& p = Profile();
  EXPECT_EQ(p.HighScoreLevel(), 31);
  EXPECT_EQ(p.Essence(), 75);
  EXPECT_TRUE(p.RatedGame());
  // A register with entries does not get the starter back; the extra heroine is always added.
  EXPECT_EQ(p.Heroines(), (Register{{"World1_Pearl", 9999999}, {"World2_Eel", 40}}));
  EXPECT_EQ(p.HighScorePoint(), 0);
  EXPECT_TRUE(p.Shortcuts().empty());
  EXPECT_EQ(p.CurrentHeroine(), "World1_Starter");
  EXPECT_FALSE(p.LikedOnFacebook());
  EXPECT_EQ(p.LastGiftTime(), GameManager::DefaultLastGiftTime());
  EXPECT_EQ(p.GooglePlayLoginStatus(), GooglePlayLoginStatus::NeverTried);
}

TEST_F(SaveProfileTest, FullSaveWritesEveryTagAndARestartRestoresThem) {
  // The odd microseconds would expose any rounding on the way through the file, for example to
  // whole seconds or milliseconds.
  const tw::DateTime gift = Utc(2024, 5, 6, 7, 8, 9, 654321);
  // Both tags are put in the file before the services start, so the later FullSave has to carry
  // them over: the gift time through the profile, the mission register from the stored file.
  WriteSaveFile([&](tw::TagWriter& w) {
    w.Write(Id("lastgift"), gift);
    w.Write(Id("missions_standard"), Register{{"index", 7}, {"score", 3}});
  });
  Start();
  GameManager& p = Profile();
  // The numbers fit level + 1 + 100 per new game plus: 37 + 1 + 2 * 100 = 238. Level 30 without
  // new game plus gives 31 in the data folder test below.
  p.RegisterScore(37, 2, 480);  // record 238
  p.AddToEssence(123);
  // Collecting alone does not fill the entry: the payment of 55 that follows leaves World3_Ray at
  // exactly 55 after the restart.
  p.RegisterHeroineCollected("World3_Ray");
  p.RegisterPaymentForHeroine("World3_Ray", 55);
  // The two shortcuts take different paths. Opening world2 sets it to the full 9999999, while
  // world3 is collected and partly paid, so it must come back as 12.
  p.RegisterShortcutCollected("world2");
  p.RegisterShortcutOpened("world2");
  p.RegisterShortcutCollected("world3");
  p.RegisterPaymentForShortcut("world3", 12);
  p.RegisterHeroineUsed("World1_Pearl");
  p.RegisterRateGamePressed();
  p.RegisterFacebookPressed();
  p.SetGooglePlayLoginStatus(GooglePlayLoginStatus::Success);
  // The mute setting belongs to the sound service and not to the profile, yet FullSave has to
  // gather it into the same file.
  SoundManager::Instance()->SetMuted(true);
  ASSERT_TRUE(Save().FullSave().Ok());

  // A separate store opened on the same folder reads what is really on disk, independent of
  // anything the running services hold in memory.
  tw::TagStore file(folder_.Path());
  EXPECT_EQ(file.Read<std::string>(Id("version")), "1.0.0");
  EXPECT_EQ(file.Read<bool>(Id("mute")), true);
  EXPECT_EQ(file.Read<GooglePlayLoginStatus>(Id("google_login")), GooglePlayLoginStatus::Success);
  EXPECT_EQ(file.Read<Register>(Id("missions_standard")), (Register{{"index", 7}, {"score", 3}}))
      << "without a mission service the stored progress stays";

  // Restart destroys the component behind `p`, so that reference must not be used from here on.
  // The profile is fetched again as `q`, and its values can then come from nothing but the file.
  Restart();
  const GameManager& q = Profile();
  EXPECT_EQ(q.HighScoreLevel(), 238);
  EXPECT_EQ(q.HighScorePoint(), 480);
  EXPECT_EQ(q.Essence(), 123);
  EXPECT_EQ(q.Heroines(),
            (Register{{"World1_Pearl", 9999999}, {"World1_Starter", 9999999}, {"World3_Ray", 55}}));
  EXPECT_EQ(q.Shortcuts(), (Register{{"world2", 9999999}, {"world3", 12}}));
  EXPECT_EQ(q.CurrentHeroine(), "World1_Pearl");
  EXPECT_TRUE(q.RatedGame());
  EXPECT_TRUE(q.LikedOnFacebook());
  EXPECT_EQ(q.LastGiftTime(), gift);
  EXPECT_EQ(q.LastGiftTime().Kind(), tw::DateTimeKind::Utc);
  EXPECT_EQ(q.GooglePlayLoginStatus(), GooglePlayLoginStatus::Success);
}

// The newcomer has to give way, since replacing the instance would drop the service that the
// running scene already uses. Its whole game object goes, not just the component.
TEST_F(SaveProfileTest, ASecondServiceDestroysItselfAndTheFirstStays) {
  Start();
  SaveGameManager* first = SaveGameManager::Instance();
  tw::GameObject* later = tw::GameObject::Create("LaterScene");
  later->AddComponent<SaveGameManager>();
  // The frame gives the duplicate time to be removed before the lookup by name.
  runtime_.Frame(Frame);
  EXPECT_EQ(SaveGameManager::Instance(), first);
  EXPECT_EQ(tw::GameObject::Find("LaterScene"), nullptr);
}

// Services are added one by one with a save after each. Ok is returned even when nothing was
// written, so the status alone does not prove that a file exists; SaveGameExists has to be asked
// too.
TEST_F(SaveProfileTest, FullSaveWithoutTheProfileOrTheSoundServiceWritesNothing) {
  tw::GameObject* services = tw::GameObject::Create("Services");
  services->AddComponent<SaveGameManager>();
  EXPECT_TRUE(Save().FullSave().Ok());
  services->AddComponent<GameManager>();
  EXPECT_TRUE(Save().FullSave().Ok());
  EXPECT_FALSE(Save().SaveGameExists());
  services->AddComponent<SoundManager>();
  EXPECT_TRUE(Save().FullSave().Ok());
  EXPECT_TRUE(Save().SaveGameExists());
}

// Guards the stored progress at start-up. With no frame run yet, a save that wrote the fresh
// profile's zeros would wipe the 44 and the 900, so both must still be in the file afterwards.
TEST_F(SaveProfileTest, ASaveBeforeTheProfilesFirstFrameKeepsTheStoredProfile) {
  WriteSaveFile([](tw::TagWriter& w) {
    w.Write(Id("high_score_level"), 44);
    w.Write(Id("essence"), 900);
  });
  tw::GameObject* services = tw::GameObject::Create("Services");
  services->AddComponent<SaveGameManager>();
  services->AddComponent<SoundManager>();
  // The services are added by hand because Start() would run the first frame, which this test must
  // avoid.
  services->AddComponent<GameManager>();
  ASSERT_TRUE(Save().FullSave().Ok());  // before any frame ran
  tw::TagStore file(folder_.Path());
  EXPECT_EQ(file.Read<std::int32_t>(Id("high_score_level")), 44);
  EXPECT_EQ(file.Read<std::int32_t>(Id("essence")), 900);
}

TEST_F(SaveProfileTest, DeleteSaveRemovesTheFileAndTheNextStartIsNew) {
  Start();
  // Puts a value other than the default into the file, so that a profile surviving the deletion
  // would show up as 10 essence.
  Profile().AddToEssence(10);
  ASSERT_TRUE(Save().FullSave().Ok());
  EXPECT_TRUE(Save().SaveGameExists());
  EXPECT_TRUE(Save().DeleteSave().Ok());
  EXPECT_FALSE(Save().SaveGameExists());
  Restart();
  ExpectNewProfile(Profile());
}

// The folder is changed under a running service, with no restart: the next existence check and the
// next save must both look in the new place.
TEST_F(SaveProfileTest, TheDataFolderSettingTakesEffectAtOnce) {
  Start();
  ASSERT_TRUE(Save().FullSave().Ok());
  tw::testing::SaveTestFolder other;
  SaveGameManager::SetDataFolder(other.Path());
  EXPECT_FALSE(Save().SaveGameExists());
  ASSERT_TRUE(Save().FullSave().Ok());
  EXPECT_TRUE(std::filesystem::exists(other / "tidewell.sav"));
  // The setting is static and TearDown does not reset it, so it is pointed back before `other`
  // goes out of scope.
  SaveGameManager::SetDataFolder(folder_.Path());
}

// ---- the mended save ---------------------------------------------------------------------------

TEST_F(SaveProfileTest, ADamagedFileIsKeptAsideAndTheBackupLoads) {
  // The first save creates the file with 10. The second moves that state into the backup and
  // writes 20, so the value loaded later tells which of the two files was used.
  Start();
  Profile().AddToEssence(10);
  ASSERT_TRUE(Save().FullSave().Ok());
  Profile().AddToEssence(10);
  ASSERT_TRUE(Save().FullSave().Ok());  // the backup holds 10, the file 20
  const std::string good = SaveBytes();
  // Cutting the tail imitates an interrupted write. The file must be longer than 40 bytes: on a
  // shorter one the unsigned subtraction would wrap and substr would keep the text whole.
  WriteBytes(SaveFile(), good.substr(0, good.size() - 40));

  Restart();
  EXPECT_EQ(Profile().Essence(), 10);
  EXPECT_TRUE(Save().LoadReport().damaged);
  EXPECT_TRUE(Save().LoadReport().loadedBackup);
  EXPECT_EQ(ReadBytes(folder_ / "tidewell.sav.damaged-1"), good.substr(0, good.size() - 40));
  // Saving must work again after the recovery: the backup's 10 plus 5 gives the 15 seen after the
  // restart.
  Profile().AddToEssence(5);
  EXPECT_TRUE(Save().FullSave().Ok());
  Restart();
  EXPECT_EQ(Profile().Essence(), 15);
}

TEST_F(SaveProfileTest, RandomBytesWithoutABackupGiveANewProfileAndAreKept) {
  std::string noise(2048, '\0');
  // A fixed formula instead of a random source keeps the bytes the same in every run. They begin
  // 13, 151, 38 and stay within 0 to 250.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  WriteBytes(SaveFile(), noise);
  Start();
  ExpectNewProfile(Profile());
  EXPECT_EQ(ReadBytes(folder_ / "tidewell.sav.damaged-1"), noise);
  EXPECT_TRUE(Save().FullSave().Ok());
  // The copy set aside at load must survive the save that follows, byte for byte.
  EXPECT_EQ(ReadBytes(folder_ / "tidewell.sav.damaged-1"), noise);
}

TEST_F(SaveProfileTest, ATagOfTheWrongTypeTakesItsDefaultAndTheOthersLoad) {
  // Text stands where a number or a time belongs, a list where a register belongs, and a number
  // outside the known statuses. Two tags are sound and must load in spite of their neighbours.
  WriteSaveFile([](tw::TagWriter& w) {
    w.Write(Id("essence"), "lots");
    w.Write(Id("high_score_level"), 12);
    w.Write(Id("heroines"), std::vector<std::int32_t>{1, 2});
    w.Write(Id("google_login"), 7);  // no such status
    w.Write(Id("lastgift"), "2020-01-01");
    w.Write(Id("current_heroine"), "World4_Crab");
  });
  // Taken before the start, so the copy made later can be compared with the file as it was found.
  const std::string original = SaveBytes();
  Start();
  const GameManager& p = Profile();
  EXPECT_EQ(p.Essence(), 0);
  EXPECT_EQ(p.HighScoreLevel(), 12);
  // An unreadable register counts as missing, so the starter comes back. A readable register
  // without the starter does not get it back, as the partial file test shows.
  EXPECT_EQ(p.Heroines(), NewHeroines);
  EXPECT_EQ(p.GooglePlayLoginStatus(), GooglePlayLoginStatus::NeverTried);
  EXPECT_EQ(p.LastGiftTime(), GameManager::DefaultLastGiftTime());
  EXPECT_EQ(p.CurrentHeroine(), "World4_Crab");
  // The file is not damaged as a whole, but before it is overwritten a copy is kept.
  EXPECT_FALSE(Save().LoadReport().damaged);
  ASSERT_TRUE(Save().FullSave().Ok());
  EXPECT_EQ(ReadBytes(folder_ / "tidewell.sav.damaged-1"), original);
}

TEST_F(SaveProfileTest, AFailedSaveIsReportedAndLeavesThePreviousFile) {
  Start();
  Profile().AddToEssence(10);
  ASSERT_TRUE(Save().FullSave().Ok());
  const std::string before = SaveBytes();

  // The temporary file's name is taken by a folder: writing fails even for root.
  std::filesystem::create_directory(folder_ / "tidewell.sav.tmp");
  // This change reaches memory but not the file, and must not be lost: the save after the folder
  // is gone writes 10 + 10 = 20.
  Profile().AddToEssence(10);
  const tw::SaveStatus status = Save().FullSave();
  EXPECT_EQ(status.error, tw::SaveError::OpenFailed);
  EXPECT_EQ(Save().LastSaveStatus().error, tw::SaveError::OpenFailed);
  EXPECT_EQ(SaveBytes(), before);
  // The game goes on: later changes and saves work once writing is possible again.
  Profile().RegisterRateGamePressed();  // saves, and fails quietly
  EXPECT_EQ(SaveBytes(), before);
  // The standard remove deletes a folder only when it is empty, so nothing may have been put into
  // it in the meantime.
  std::filesystem::remove(folder_ / "tidewell.sav.tmp");
  EXPECT_TRUE(Save().FullSave().Ok());
  Restart();
  EXPECT_EQ(Profile().Essence(), 20);
  EXPECT_TRUE(Profile().RatedGame());
}

TEST_F(SaveProfileTest, ADataFolderThatCannotBeMadeFailsTheSaveNotTheGame) {
  // A plain file stands where a parent folder is needed, so making the data folder fails whatever
  // rights the user running the test has.
  WriteBytes(folder_ / "not-a-folder", "x");
  SaveGameManager::SetDataFolder(folder_ / "not-a-folder" / "tidewell");
  Start();
  ExpectNewProfile(Profile());
  // No FullSave is called here: registering the record saves by itself, and that is the save whose
  // error LastSaveStatus gives below.
  Profile().RegisterScore(30, 0, 100);
  EXPECT_EQ(Save().LastSaveStatus().error, tw::SaveError::CreateFolderFailed);
  EXPECT_EQ(Profile().HighScoreLevel(), 31) << "the profile in memory keeps the run";
  EXPECT_FALSE(Save().SaveGameExists());
}

}  // namespace
}  // namespace tidewell::testing
