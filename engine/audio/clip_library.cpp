// The clip cache and its render worker (one thread, started on the first request).
#include "engine/audio/clip_library.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/sound_recipe.h"
#include "engine/content/content.h"

namespace tw {

namespace {

// Lives until the process ends and is never destroyed: clips are read by the audio thread to the
// last callback, and quitting must not wait for a piece of music to finish rendering.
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
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(&clip);
      ++pending_;
      if (!started_) {
        started_ = true;
        std::thread([this] { Run(); }).detach();
      }
    }
    wake_.notify_all();
  }

  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
  }

 private:
  void Run() {
#if defined(__linux__)
    // Background work: on Linux this lowers only the calling thread, so start-up and frames come first.
    setpriority(PRIO_PROCESS, 0, 10);
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !queue_.empty(); });
      const AudioClip* clip = queue_.front();
      queue_.pop_front();
      lock.unlock();
      clip->RenderNow();
      lock.lock();
      if (--pending_ == 0) done_.notify_all();
    }
  }

  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;  // game thread only
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<const AudioClip*> queue_;
  int pending_ = 0;
  bool started_ = false;
};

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
