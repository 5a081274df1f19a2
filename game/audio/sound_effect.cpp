// Effect playback from a pool that only grows, and the scene's player of effects by name.
#include "game/audio/sound_effect.h"

#include "engine/anim/animation_events.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_library.h"
#include "engine/content/fields.h"
#include "game/audio/sound_manager.h"

namespace orvel::audio {

namespace {
// Sound variation has a generator of its own: a sound played or not (a muted effect list, a
// missing name) must never shift the level choices of a seeded run or a replay.
uint64_t variation = 0x9E3779B97F4A7C15ull;
uint64_t NextBits() {
  variation ^= variation << 13;
  variation ^= variation >> 7;
  variation ^= variation << 17;
  return variation;
}
float Uniform(float min, float max) {
  float t = static_cast<float>(NextBits() >> 40) / static_cast<float>(1 << 24);
  return min + (max - min) * t;
}
}  // namespace

void SoundEffect::ReadFields(const tw::Fields& f) {
  f.Read("sfxName", sfxName);
  f.Read("MinPitch", MinPitch);
  f.Read("MaxPitch", MaxPitch);
  f.Read("voices", voices);
  if (voices < 1 || voices > MaxVoices) f.Fail("voices", "an effect has 1 to 32 sources made at creation");
  std::vector<std::string> names;
  f.Read("audioClips", names);
  for (const std::string& n : names) audioClips.push_back(&tw::ClipLibrary::Get(n));
}

void SoundEffect::OnCreate() {
  Volume = 1;
  while (sources.size() < static_cast<size_t>(voices)) AddSource();
  // Effects are short and played at any moment: their samples are made in the background now.
  for (const tw::AudioClip* c : audioClips) tw::ClipLibrary::Prepare(*c);
}

void SoundEffect::OnStart() {
  if (tidewell::SoundManager* sm = tidewell::SoundManager::Instance()) sm->AddSoundEffect(sfxName, this);
}

tw::AudioSource& SoundEffect::AddSource() {
  sources.push_back(std::make_unique<tw::AudioSource>());
  sources.back()->SetLabel(sfxName);
  return *sources.back();
}

void SoundEffect::AddAudioClips(const std::vector<const tw::AudioClip*>& clips) {
  for (const tw::AudioClip* c : clips) {
    audioClips.push_back(c);
    if (c) tw::ClipLibrary::Prepare(*c);
  }
}

void SoundEffect::Play() {
  const tw::AudioClip* clip = nullptr;
  if (!audioClips.empty()) clip = audioClips[static_cast<size_t>(NextBits() % audioClips.size())];
  PlayPitchedSfx(clip, Volume, MinPitch, MaxPitch, false);
}

void SoundEffect::Stop() {
  for (auto& s : sources) s->Stop();
}

void SoundEffect::PlayPitchedSfx(const tw::AudioClip* clip, float volume, float min, float max, bool loop) {
  tw::AudioSource* free = nullptr;
  for (auto& s : sources)
    if (!s->IsPlaying()) {
      free = s.get();
      break;
    }
  if (!free) free = &AddSource();
  free->SetPitch(min == max ? min : Uniform(min, max));
  free->SetVolume(volume);
  free->SetClip(clip);
  free->SetLoop(loop);
  free->Play();
  source = free;
}

void SoundPlayer::OnCreate() {
  tw::AnimationEvents::On(gameObject())
      .Add(
          "PlaySoundEffect", [this](std::string_view name) { PlaySoundEffect(name); }, this);
}

void SoundPlayer::PlaySoundEffect(std::string_view name) {
  if (tidewell::SoundManager* sm = tidewell::SoundManager::Instance()) sm->PlaySoundEffect(name);
}

}  // namespace orvel::audio
