// The clip cache: one clip per recipe, its samples rendered where the output wants them.
#include "engine/audio/clip_library.h"

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/clip_worker.h"
#include "engine/audio/sound_recipe.h"
#include "engine/content/content.h"

namespace tw {

namespace {

// Never destroyed: clips are read by the audio thread to the last callback, and quitting must not
// wait for a piece of music to finish rendering.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Clips() {
  static auto* clips = new std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>;
  return *clips;
}

// Clips on their way out (game thread); fixed, so that a frame that releases never allocates.
struct Releases {
  std::array<const AudioClip*, 32> clips{};
  size_t count = 0;
};

Releases& Pending() {
  static Releases releases;
  return releases;
}

}  // namespace

const AudioClip& ClipLibrary::Get(std::string_view name) {
  auto& clips = Clips();
  auto it = clips.find(name);
  if (it != clips.end()) return *it->second;
  std::string key(name);
  std::unique_ptr<AudioClip> clip = MakeClipFromRecipe(key, Content::Json("Sounds/" + key), "Sounds/" + key);
  return *clips.emplace(std::move(key), std::move(clip)).first->second;
}

void ClipLibrary::Prepare(const AudioClip& clip) {
  AudioOutput& out = AudioOutput::Current();
  if (!out.WantsSamples()) return;
  // Both keep a clip that is being given back.
  if (out.Offline()) {
    clip.RenderNow();
  } else if (clip.TakeRequest()) {
    RenderInBackground(clip);
  }
}

void ClipLibrary::Release(const AudioClip& clip) {
#ifndef __EMSCRIPTEN__
  // Mixing offline renders in the very frame that plays a clip again: keep what was made.
  if (AudioOutput::Current().Offline()) return;
  Releases& r = Pending();
  if (r.count == r.clips.size()) return;  // more than there are pieces of music: keep it
  if (clip.BeginRelease(AudioOutput::Current().GetMixer().SamplesMixed())) r.clips[r.count++] = &clip;
#else
  (void)clip;
#endif
}

void ClipLibrary::Collect() {
  Releases& r = Pending();
  if (r.count == 0) return;
  const int64_t clock = AudioOutput::Current().GetMixer().SamplesMixed();
  for (size_t i = 0; i < r.count;) {
    if (r.clips[i]->AdvanceRelease(clock)) {
      r.clips[i] = r.clips[--r.count];
    } else {
      ++i;
    }
  }
}

void ClipLibrary::WaitForWorker() { WaitForBackgroundRenders(); }

size_t ClipLibrary::RenderAll() {
  size_t bytes = 0;
  for (const char* folder : {"Sounds/Music", "Sounds/Sfx"})
    for (const std::string& path : Content::List(folder)) {
      const AudioClip& clip = Get(path.substr(std::string_view("Sounds/").size()));
      clip.RenderNow();
      bytes += clip.Bytes();
    }
  return bytes;
}

size_t ClipLibrary::HeldBytes() {
  size_t bytes = 0;
  for (const auto& [name, clip] : Clips())
    if (clip->Ready()) bytes += clip->Bytes();
  return bytes;
}

}  // namespace tw
