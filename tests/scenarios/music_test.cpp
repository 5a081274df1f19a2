// The music table played through the real scenes: which stream sounds after which event, the
// ambience fades, the sound's switch across a restart, and the pause when the window goes away.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/platform/window.h"
#include "game/audio/sound_effect.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_stream.h"
#include "game/util/manual_pause.h"
#include "tests/scenarios/scenario_fixture.h"
#include "tests/support/device_audio_output.h"

namespace tidewell::testing {
namespace {

using orvel::audio::SoundStream;

// Checks the sound manager by what its named streams report: whether they play, how loud they are
// and which one is current. Each test boots the game first, since the helpers dereference the
// manager's instance. Events then arrive either from real play, such as a broken line or a death,
// or by calling the manager directly with a level, which reaches later worlds without playing up
// to them. A change made inside a call is checked at once, while a fade needs frames stepped
// before its volume is read.
class MusicTest : public ScenarioTest {
 protected:
  static SoundManager& sound() { return *SoundManager::Instance(); }
  // Returns the stream itself rather than a copy, so a test can compare its address with
  // CurrentStream().
  static SoundStream& S(const char* name) { return *sound().Stream(name); }
  static bool Playing(const char* name) { return S(name).IsPlaying(); }
};

TEST_F(MusicTest, TheFirstBreakStartsWorldOneWhileTheAmbienceFadesForThreeSeconds) {
  BootAndStart({.bestLevel = 10});
  EXPECT_TRUE(Playing("Ambience")) << "the game scene starts with the ambience";
  EXPECT_EQ(sound().CurrentStream(), nullptr);
  ASSERT_TRUE(BreakNextAt(0));
  EXPECT_EQ(sound().CurrentStream(), &S("World1"));
  EXPECT_TRUE(Playing("World1"));
  EXPECT_FLOAT_EQ(S("World1").GetVolume(), 1.0f);
  StepSeconds(1.5f);
  // Half of the three seconds has passed, so a linear fade from 1 stands near 0.5; the tolerance
  // absorbs the frames spent on the break.
  EXPECT_NEAR(S("Ambience").GetVolume(), 0.5f, 0.05f);
  EXPECT_TRUE(Playing("Ambience"));
  // 1.5 + 1.6 = 3.1 s, just past the end of the fade, where the stream must stop and not merely be
  // silent.
  StepSeconds(1.6f);
  EXPECT_FALSE(Playing("Ambience"));

  // The start time is kept because a restarted World1 would still be the current stream; only a
  // changed start would give it away.
  const double started = S("World1").LastClipStarted();
  sound().OnBreakThrough(1, 0, 1);
  sound().OnBreakThrough(2, 0, 2);
  EXPECT_EQ(S("World1").LastClipStarted(), started) << "breaks within a world restart nothing";
  EXPECT_EQ(sound().CurrentStream(), &S("World1"));
}

TEST_F(MusicTest, AWarpedStartStopsTheAmbienceAtOnce) {
  BootAndStart({.bestLevel = 10});
  // The first break of this run comes at level 20 instead of 0. No frame is stepped before the
  // checks, so the ambience has to stop inside this call, without a fade.
  sound().OnBreakThrough(20, 0, 0);
  EXPECT_FALSE(Playing("Ambience"));
  EXPECT_FALSE(sound().Fading());
  EXPECT_EQ(sound().CurrentStream(), &S("World2"));
  sound().OnBreakThrough(40, 0, 0);
  EXPECT_FALSE(Playing("World2"));
  EXPECT_TRUE(Playing("World3"));
}

TEST_F(MusicTest, TheSurfaceStartsASilentReentryLayerThatReentryMakesTheMusic) {
  BootAndStart({.bestLevel = 10});
  sound().OnBreakThrough(80, 0, 0);
  sound().OnBreakThrough(100, 1, 0);
  EXPECT_EQ(sound().CurrentStream(), &S("Surface"));
  EXPECT_TRUE(Playing("Surface"));
  EXPECT_TRUE(Playing("SurfaceReenter"));
  // A silent stream still counts as playing, so the volume is what tells the waiting layer from
  // the audible one.
  EXPECT_FLOAT_EQ(S("SurfaceReenter").GetVolume(), 0.0f);
  Step(30);
  sound().OnReenter();
  EXPECT_FALSE(Playing("Surface"));
  EXPECT_EQ(sound().CurrentStream(), &S("SurfaceReenter"));
  EXPECT_FLOAT_EQ(S("SurfaceReenter").GetVolume(), 1.0f);
  // Level 0 started World1 in a first loop; with 1 as the second argument the reentry stream has
  // to stay current instead.
  sound().OnBreakThrough(0, 1, 0);
  EXPECT_EQ(sound().CurrentStream(), &S("SurfaceReenter"))
      << "it stays the music of world 1 in the next loop";
}

TEST_F(MusicTest, NearingTheNextWorldHandsTheMusicOverToTheAmbience) {
  BootAndStart({.bestLevel = 10});
  sound().OnBreakThrough(20, 0, 0);
  // clang-format off
  struct { float distance, music, ambience; } cases[] = {
      {150, 1, 0}, {100, 1, 0}, {51.5f, 0.5f, 0.5f}, {3, 0, 1}, {1, 0, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The distances run downwards, so the ambience has not been started yet in these first cases.
    // From 100 up it must not play at all, and its volume is not looked at.
    if (c.distance >= 100) {
      sound().UpdateSquidDistanceToNextWorld(c.distance);
      EXPECT_FALSE(Playing("Ambience")) << c.distance;
      continue;
    }
    sound().UpdateSquidDistanceToNextWorld(c.distance);
    EXPECT_TRUE(Playing("Ambience")) << c.distance;
    // The blend is linear between 100 and 3: at 51.5 it is (51.5 - 3) / (100 - 3) = 48.5 / 97 =
    // 0.5 for both streams. Below 3 it is clamped, so 1 gives the same volumes as 3.
    EXPECT_NEAR(S("World2").GetVolume(), c.music, 1e-4f) << c.distance;
    EXPECT_NEAR(S("Ambience").GetVolume(), c.ambience, 1e-4f) << c.distance;
  }
}

TEST_F(MusicTest, AGameOverDuringTheAmbienceFadeLeavesTheAmbienceFullAndFadesTheMusic) {
  BootAndStart({.bestLevel = 10});
  ASSERT_TRUE(BreakNextAt(0));
  // One second into the three-second fade the ambience is partly down, so the game over has a
  // running fade to interrupt.
  StepSeconds(1);
  ASSERT_TRUE(sound().Fading());
  Line* line = NextLine();
  ASSERT_NE(line, nullptr);
  PlaceUnder(*line, Hole(*line)[0].x - 0.6f);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 30));
  EXPECT_FLOAT_EQ(S("Ambience").GetVolume(), 1.0f);
  EXPECT_TRUE(Playing("Ambience"));
  // The music is expected at half volume after a quarter of a second, a much quicker fade than the
  // ambience's.
  StepSeconds(0.25f);
  EXPECT_NEAR(S("World1").GetVolume(), 0.5f, 0.05f);
  const orvel::audio::SoundEffect* card = sound().FindSoundEffect("ui_gameover");
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->Source(), nullptr) << "the game-over card sounds as it comes in";
  // Longer than the two seconds the interrupted fade had left, so a fade still running underneath
  // would have lowered or stopped the ambience by now.
  StepSeconds(3);
  EXPECT_TRUE(Playing("Ambience"));
  EXPECT_FLOAT_EQ(S("Ambience").GetVolume(), 1.0f);
  EXPECT_FALSE(Playing("World1"));
  EXPECT_EQ(sound().CurrentStream(), nullptr);
  EXPECT_EQ(sound().CurrentWorld(), -45);
}

TEST_F(MusicTest, OnlyTheMusicThatMayPlaySoonStaysRenderedAndAShortcutRendersItsWorldAgain) {
  // A device-like output (clips render on the worker); it must outlive every source.
  static auto* out = new tw::testing::DeviceAudioOutput;
  // Set before the boot so that the game's sources start on this output.
  tw::AudioOutput::SetCurrent(out);
  BootAndStart({.bestLevel = 10});
  auto held = [](const char* name) { return tw::ClipLibrary::Get(name).Ready(); };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // Waiting for the worker before each mix and step keeps the result independent of how fast
      // the rendering thread runs.
      tw::ClipLibrary::WaitForWorker();
      out->Mix(800);
      Step(1);
    }
  };
  // Levels 0, 20 and 40 enter worlds 1, 2 and 3 in turn. The run ends in world 3, which leaves
  // world 2 as the one neither playing, next, nor needed for a new start.
  for (int level : {0, 20, 40}) {
    sound().OnBreakThrough(level, 0, 0);
    frames(10);
  }
  for (const char* name :
       {"Music/Ambience", "Music/World1_Break", "Music/World1", "Music/World3", "Music/World4"})
    EXPECT_TRUE(held(name)) << name << ": the start of every run, this world and the next";
  for (const char* name : {"Music/World2_Break", "Music/World2"}) EXPECT_FALSE(held(name)) << name;

  // After a game over, a shortcut to world 2: its music is made while the squid travels.
  sound().OnGameOver();
  sound().PrepareWorldOf(20, 0);
  // The clips must be ready before the break below asks for them, so rendering is completed and
  // checked first.
  tw::ClipLibrary::WaitForWorker();
  EXPECT_TRUE(held("Music/World2_Break"));
  EXPECT_TRUE(held("Music/World2"));
  sound().OnBreakThrough(20, 0, 0);
  frames(10);
  EXPECT_TRUE(Playing("World2"));
  EXPECT_TRUE(held("Music/World2_Break"));
  EXPECT_TRUE(held("Music/World3")) << "the world ahead";
  // World 4 was held as the world after 3; with world 2 playing, the world ahead is 3, so it is
  // released.
  EXPECT_FALSE(held("Music/World4"));
  tw::AudioOutput::SetCurrent(nullptr);
}

TEST_F(MusicTest, MuteSurvivesARestartAndAResumeWhileMutedStaysSilent) {
  Boot();
  sound().SetMuted(true);
  // The muted state has to reach the disk here, because the host is destroyed next and the new one
  // knows only what the folder holds.
  ASSERT_TRUE(SaveGameManager::Instance()->FullSave().Ok());
  // A new game on the same save folder.
  testHost->host.reset();
  HostOptions o;
  o.dataDir = testHost->dir.Path().string();
  o.offline = true;
  // The old host was reset beforehand because this assignment builds the new one before releasing
  // the old, and two would otherwise be alive at once.
  testHost->host = std::make_unique<GameHost>(o);
  Boot();
  EXPECT_TRUE(sound().Muted());
  EXPECT_EQ(tw::AudioListener::Volume(), 0.0f);
  orvel::utility::ManualPause::Instance()->Pause();
  // Resuming must not simply set the volume to 1, as that would undo the mute.
  orvel::utility::ManualPause::Instance()->Resume();
  EXPECT_EQ(tw::AudioListener::Volume(), 0.0f);
  sound().UnMute();
  EXPECT_EQ(tw::AudioListener::Volume(), 1.0f);
  orvel::utility::ManualPause::Instance()->Pause();
  EXPECT_EQ(tw::AudioListener::Volume(), 0.0f);
  orvel::utility::ManualPause::Instance()->Resume();
  EXPECT_EQ(tw::AudioListener::Volume(), 1.0f);
}

TEST_F(MusicTest, LosingFocusStopsGameTimeAndSoundAndFocusBackResumesBoth) {
  BootAndStart({.bestLevel = 10});
  ASSERT_TRUE(BreakNextAt(0));
  tw::EventTranslator window;
  tw::InputQueue queue;
  using K = tw::WindowEvent::Kind;
  // Window events pass through the translator, and the host is then told the resulting away state,
  // so no real window is needed.
  auto send = [&](K kind) {
    window.Translate(tw::WindowEvent{.kind = kind}, queue);
    host().SetAway(window.Away());
  };
  const int frame = tw::Runtime::Current().Time().frameCount;
  const double audioTime = S("World1").Source(0).Time();
  const tw::Vec3 at = SquidPosition();
  send(K::FocusLost);
  // The host is stepped 120 times, yet the frame count, the squid and the music's position must
  // not move.
  Step(120);
  EXPECT_EQ(tw::Runtime::Current().Time().frameCount, frame);
  EXPECT_EQ(SquidPosition().y, at.y);
  EXPECT_EQ(tw::AudioListener::Volume(), 0.0f);
  EXPECT_EQ(S("World1").Source(0).Time(), audioTime) << "the audio clock stands still too";
  EXPECT_EQ(game().state(), Game::State::Ingame) << "the run is not lost";
  send(K::FocusGained);
  // Checked before any step: the volume comes back within the SetAway call itself.
  EXPECT_EQ(tw::AudioListener::Volume(), 1.0f);
  Step(10);
  EXPECT_GT(tw::Runtime::Current().Time().frameCount, frame);
  EXPECT_GT(SquidPosition().y, at.y);

  // Hidden and shown again, with sound switched off: it stays off.
  sound().Mute();
  // Away mode and mute both bring the volume to 0, so only the check after the window is shown
  // again proves that the mute was kept.
  send(K::Hidden);
  EXPECT_TRUE(host().Away());
  send(K::Shown);
  EXPECT_FALSE(host().Away());
  EXPECT_EQ(tw::AudioListener::Volume(), 0.0f);
}

}  // namespace
}  // namespace tidewell::testing
