// The clip cache in the browser build, which has no threads: clips asked for render one at a time
// between frames (each in its own browser task), in the order asked. A piece of music takes about
// half a second to render there, so once the first clips are done the rest of the music follows
// at once, while the title shows, rather than when a new world starts in the middle of a run.
#include <emscripten.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/sound_recipe.h"
#include "engine/content/content.h"

namespace tw {

namespace {

class Library {
 public:
  const AudioClip& Get(std::string_view name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return *it->second;
    std::string key(name);
    std::unique_ptr<AudioClip> clip =
        MakeClipFromRecipe(key, Content::Json("Sounds/" + key), "Sounds/" + key);
    return *clips_.emplace(std::move(key), std::move(clip)).first->second;
  }

  void Request(const AudioClip& clip) {
    if (!clip.TakeRequest()) return;
    queue_.push_back(&clip);
    if (!scheduled_) Schedule();
  }

  void Wait() {
    while (!queue_.empty()) RenderNext();
  }

 private:
  void Schedule() {
    scheduled_ = true;
    emscripten_async_call(&Library::Tick, this, 0);
  }
  static void Tick(void* self) {
    auto* library = static_cast<Library*>(self);
    library->scheduled_ = false;
    library->RenderNext();
    if (library->queue_.empty()) library->QueueAllMusic();
    if (!library->queue_.empty()) library->Schedule();
  }
  void QueueAllMusic() {
    if (musicQueued_) return;
    musicQueued_ = true;
    for (const std::string& path : Content::List("Sounds/Music")) {
      const AudioClip& clip = Get(path.substr(std::string_view("Sounds/").size()));
      if (clip.TakeRequest()) queue_.push_back(&clip);
    }
  }
  void RenderNext() {
    if (queue_.empty()) return;
    const AudioClip* clip = queue_.front();
    queue_.pop_front();
    clip->RenderNow();
  }

  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::deque<const AudioClip*> queue_;
  bool scheduled_ = false;
  bool musicQueued_ = false;
};

// Never destroyed, like the native cache: clips are read by the mixer to the last callback.
Library& TheLibrary() {
  static Library* library = new Library;
  return *library;
}

}  // namespace

const AudioClip& ClipLibrary::Get(std::string_view name) { return TheLibrary().Get(name); }

void ClipLibrary::Prepare(const AudioClip& clip) {
  AudioOutput& out = AudioOutput::Current();
  if (!out.WantsSamples() || clip.Ready()) return;
  if (out.Offline()) {
    clip.RenderNow();
  } else {
    TheLibrary().Request(clip);
  }
}

void ClipLibrary::WaitForWorker() { TheLibrary().Wait(); }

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

}  // namespace tw
