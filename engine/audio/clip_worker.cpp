// The render worker: one thread, started on the first request, at a lower priority.
#include "engine/audio/clip_worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "engine/audio/audio_clip.h"

namespace tw {

namespace {

// Never destroyed, like the clips it renders.
class Worker {
 public:
  void Request(const AudioClip& clip) {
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

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<const AudioClip*> queue_;
  int pending_ = 0;
  bool started_ = false;
};

Worker& TheWorker() {
  static Worker* worker = new Worker;
  return *worker;
}

}  // namespace

void RenderInBackground(const AudioClip& clip) { TheWorker().Request(clip); }

void WaitForBackgroundRenders() { TheWorker().Wait(); }

}  // namespace tw
