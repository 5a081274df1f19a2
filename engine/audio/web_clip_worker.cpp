// The render queue in the browser build, which has no threads: clips asked for render one at a
// time between frames (each in its own browser task), in the order asked. A piece of music takes
// about half a second to render there, so once the first clips are done the rest of the music
// follows at once, while the title shows, rather than when a new world starts in the middle of a
// run.
#include <emscripten.h>

#include <deque>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/clip_worker.h"
#include "engine/content/content.h"

namespace tw {

namespace {

class Queue {
 public:
  void Request(const AudioClip& clip) {
    queue_.push_back(&clip);
    if (!scheduled_) Schedule();
  }

  void Wait() {
    while (!queue_.empty()) RenderNext();
  }

 private:
  void Schedule() {
    scheduled_ = true;
    emscripten_async_call(&Queue::Tick, this, 0);
  }
  static void Tick(void* self) {
    auto* queue = static_cast<Queue*>(self);
    queue->scheduled_ = false;
    queue->RenderNext();
    if (queue->queue_.empty()) queue->QueueAllMusic();
    if (!queue->queue_.empty()) queue->Schedule();
  }
  void QueueAllMusic() {
    if (musicQueued_) return;
    musicQueued_ = true;
    for (const std::string& path : Content::List("Sounds/Music")) {
      const AudioClip& clip = ClipLibrary::Get(path.substr(std::string_view("Sounds/").size()));
      if (clip.TakeRequest()) queue_.push_back(&clip);
    }
  }
  void RenderNext() {
    if (queue_.empty()) return;
    const AudioClip* clip = queue_.front();
    queue_.pop_front();
    clip->RenderNow();
  }

  std::deque<const AudioClip*> queue_;
  bool scheduled_ = false;
  bool musicQueued_ = false;
};

// Never destroyed, like the clips it renders.
Queue& TheQueue() {
  static Queue* queue = new Queue;
  return *queue;
}

}  // namespace

void RenderInBackground(const AudioClip& clip) { TheQueue().Request(clip); }

void WaitForBackgroundRenders() { TheQueue().Wait(); }

}  // namespace tw
