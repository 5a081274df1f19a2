// Named effects: the pool that only grows, the registry (first name wins, unknown names are
// silent), and the pitch range.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "game/audio/sound_effect.h"
#include "game/audio/sound_manager.h"
#include "tests/support/test_host.h"

namespace tidewell::testing {
namespace {

using orvel::audio::SoundEffect;

// The host and the clip are members, so both exist before the constructor body creates the
// manager.
class SoundEffectTest : public ::testing::Test {
 protected:
  SoundEffectTest() { tw::GameObject::Create("SoundManager")->AddComponent<SoundManager>(); }
  // Tests step a frame after calling this and before playing by name, so that the new effect is
  // registered by then.
  SoundEffect& MakeEffect(const char* name, float minPitch = 1, float maxPitch = 1) {
    SoundEffect* e = tw::GameObject::Create(name)->AddComponent<SoundEffect>();
    e->SetSfxName(name);
    e->MinPitch = minPitch;
    e->MaxPitch = maxPitch;
    e->AddAudioClips({&clip});
    return *e;
  }
  SoundManager& sound() { return *SoundManager::Instance(); }
  void Step(int frames = 1) { host->Step(frames); }

  TestHost host;
  // 24,000 samples at 48,000 per second last half a second, or 30 frames.
  tw::AudioClip clip{"half_second", 48000, 1, std::vector<int16_t>(24'000, 1000)};
};

TEST_F(SoundEffectTest, OverlappingPlaysGrowThePoolAndALaterPlayReusesTheFirstSource) {
  SoundEffect& e = MakeEffect("essence_pickup");
  Step();
  // All three plays fall in the same frame, so no source is free yet and each play adds one.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(sound().PlaySoundEffect("essence_pickup"), &e);
  EXPECT_EQ(e.PoolSize(), 3);
  tw::AudioSource* last = e.Source();
  // Sixty frames are twice the clip's length, so all three sources are free again. The next play
  // takes the first of them, which is why Source() no longer gives the last one.
  Step(60);
  sound().PlaySoundEffect("essence_pickup");
  EXPECT_EQ(e.PoolSize(), 3);
  EXPECT_NE(e.Source(), last);
  sound().PlaySoundEffect("essence_pickup");
  EXPECT_EQ(e.PoolSize(), 3) << "the second free source is reused too";
}

TEST_F(SoundEffectTest, TheFirstRegistrationWinsAndUnknownNamesPlayNothing) {
  SoundEffect& first = MakeEffect("break_perfect");
  SoundEffect& second = MakeEffect("break_perfect");
  Step();
  EXPECT_EQ(sound().PlaySoundEffect("break_perfect"), &first);
  // The second effect has no source because the name never led to it.
  EXPECT_EQ(second.Source(), nullptr);
  EXPECT_EQ(sound().PlaySoundEffect("no_such_sound"), nullptr);
  sound().StopSoundEffect("no_such_sound");
  sound().StopSoundEffect("break_perfect");
  EXPECT_FALSE(first.Source()->IsPlaying());
}

TEST_F(SoundEffectTest, PitchIsDrawnFromTheRangeAndAFixedRangeGivesExactlyIt) {
  SoundEffect& fixed = MakeEffect("fixed");
  SoundEffect& ranged = MakeEffect("ranged", 0.9f, 1.1f);
  Step();
  // Both start outside the range, so the first pitch drawn replaces them.
  float low = 2, high = 0;
  for (int i = 0; i < 200; ++i) {
    sound().PlaySoundEffect("fixed");
    EXPECT_EQ(fixed.Source()->Pitch(), 1.0f);
    sound().PlaySoundEffect("ranged");
    low = std::min(low, ranged.Source()->Pitch());
    high = std::max(high, ranged.Source()->Pitch());
    // At the lowest pitch of 0.9 the clip lasts about 34 frames, so 40 let every source finish and
    // the pools stop growing at 20.
    if (i % 20 == 19) Step(40);
  }
  EXPECT_GE(low, 0.9f);
  EXPECT_LE(high, 1.1f);
  // Staying inside the range is not enough: a constant pitch of 1 would do that too. These two
  // checks want draws from the lowest and the highest quarter.
  EXPECT_LT(low, 0.95f);
  EXPECT_GT(high, 1.05f);
}

TEST_F(SoundEffectTest, AnEffectWhoseSceneWasUnloadedLetsTheNextOneTakeItsName) {
  SoundEffect& gone = MakeEffect("ui_button");
  Step();
  // The reference must not be used after this. A frame passes before the look-up so that the
  // removal is complete and the name is free.
  tw::GameObject::Destroy(&gone.gameObject());
  Step();
  EXPECT_EQ(sound().PlaySoundEffect("ui_button"), nullptr);
  SoundEffect& again = MakeEffect("ui_button");
  Step();
  EXPECT_EQ(sound().PlaySoundEffect("ui_button"), &again);
}

}  // namespace
}  // namespace tidewell::testing
