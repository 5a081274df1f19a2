// Frame cost of real play: the bot plays headless; we time every frame and count the heap
// allocations made inside it (the global allocation functions are replaced in this binary). After
// the warm-up every run is carried to level 80 as it starts, so that world 5's bombs, stalk-ups,
// whirlers and the rest are on screen; the bot plays precisely there, so it stays in world 5.
// With TIDEWELL_ALLOC_TRACE=1 in the environment, every allocation inside a counted frame prints its
// frame, size and call stack to stderr (addresses resolve with addr2line against this binary).
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/level_check.h"
#include "engine/audio/clip_library.h"
#include "engine/core/runtime.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"
#include "game/player/squid.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/rewards/essence_tweener.h"

namespace {
std::atomic<long long> g_allocations{0};
// The counted frame being traced, or -1. backtrace() must not recurse into the tracing.
std::atomic<int> g_traceFrame{-1};
thread_local bool t_tracing = false;

void TraceAllocation(std::size_t size) {
  const int frame = g_traceFrame.load(std::memory_order_relaxed);
  if (frame < 0 || t_tracing) return;
  t_tracing = true;
  char line[96];
  const int n = std::snprintf(line, sizeof line, "alloc frame %d size %zu%s\n", frame, size,
                              gettid() == getpid() ? "" : " (other thread)");
  if (n > 0) (void)!write(2, line, static_cast<size_t>(n));
  void* stack[40];
  backtrace_symbols_fd(stack, backtrace(stack, 40), 2);
  t_tracing = false;
}
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t al) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation(size);
  std::size_t a = static_cast<std::size_t>(al);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  // Warm-up: the first loop through every level (each template is built once and its retired copies
  // are reused from then on), at least 1200 frames, at most 60,000.
  const int minWarmup = 1200, maxWarmup = 60000;
  int frames = 12000;
  if (argc > 1) frames = std::max(1, std::atoi(argv[1]));
  // Essence flights run all the time (as during a long pay-in: 60 to 120 a second) unless a later
  // argument is "noflights"; "nosound" leaves the mixer out, to time the game on its own.
  bool flights = true, sound = true;
  for (int a = 2; a < argc; ++a) {
    flights = flights && std::string(argv[a]) != "noflights";
    sound = sound && std::string(argv[a]) != "nosound";
  }
  const char* traceEnv = std::getenv("TIDEWELL_ALLOC_TRACE");
  const bool trace = traceEnv && std::string(traceEnv) == "1";
  if (trace) {
    // The first backtrace() loads the unwinder, which allocates: do it before anything is counted.
    void* stack[4];
    (void)backtrace(stack, 4);
  }
  long long flightsStarted = 0;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tidewell-bench";
  std::filesystem::remove_all(dir);
  tidewell::HostOptions options;
  options.seed = 7;
  options.dataDir = dir.string();
  options.offline = true;
  // Sound on: the mixer mixes real samples every frame (into a recording nobody keeps). The clips
  // are rendered first, as the window's worker would have done by then.
  if (sound) {
    options.recordAudio = "/dev/null";
    std::printf("{\"soundBytes\":%zu}\n", tw::ClipLibrary::RenderAll());
  }
  tidewell::GameHost host(options);
  host.Boot("PreGame");
  tidewell::app::Bot::Settings settings;
  settings.precise = true;
  tidewell::app::Bot bot(settings);
  tidewell::app::RunReport report;
  int runs = 0;

  std::vector<double> micros;
  std::vector<long long> allocs;
  // Frames that made no object and wrote no save must not allocate at all.
  std::vector<bool> quiet;
  micros.reserve(static_cast<size_t>(frames));
  allocs.reserve(static_cast<size_t>(frames));
  quiet.reserve(static_cast<size_t>(frames));
  const auto saves = [] {
    const tidewell::SaveGameManager* s = tidewell::SaveGameManager::Instance();
    return s ? s->Saves() + s->FailedSaves() : 0;
  };
  double botMicros = 0;
  int world5Frames = 0;
  bool wasIngame = false;
  int warmup = maxWarmup;
  int firstLoopLevel = 0;
  for (int i = 0; i < warmup + frames; ++i) {
    if (i < warmup && i >= minWarmup)
      if (const tidewell::Game* g = host.FindGame(); g && g->NewGamePlus() > 0) warmup = i;
    const uint64_t made0 = host.Runtime().ComponentsMade();
    const int saves0 = saves();
    long long a0 = g_allocations.load();
    if (trace && i >= warmup) g_traceFrame.store(i - warmup);
    auto t0 = std::chrono::steady_clock::now();
    tidewell::Game* game = host.FindGame();
    if (flights && game && game->GetSquid()) {
      if (tidewell::EssenceTweener* tweener = tidewell::EssenceTweener::Instance()) {
        const auto at = game->GetSquid()->transform().Position();
        tweener->TweenEssenceToMainUiEssence(at, tidewell::PlayerEssence::State::One, 0);
        ++flightsStarted;
        if (i % 2 == 0 && tweener->TweenEssenceFromMainUiEssence(at, 0.02f) > 0) ++flightsStarted;
      }
    }
    host.Step();
    auto t1 = std::chrono::steady_clock::now();
    long long a1 = g_allocations.load();
    g_traceFrame.store(-1);
    // The bot is the player's hand, not part of the frame: it is timed on its own.
    game = host.FindGame();
    if (game && bot.Think(*game, host.Input(), report)) ++runs;
    if (game && i < warmup) firstLoopLevel = std::max(firstLoopLevel, game->CurrentLevel());
    botMicros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t1).count();
    if (game) {
      const bool ingame = game->state() == tidewell::Game::State::Ingame;
      if (i >= warmup && ingame && !wasIngame) tidewell::app::WarpToLevel(*game, 80);
      wasIngame = ingame;
      if (i >= warmup && ingame && game->CurrentLevel() >= 80 && game->CurrentLevel() < 100) ++world5Frames;
    }
    if (i >= warmup) {
      micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      allocs.push_back(a1 - a0);
      quiet.push_back(host.Runtime().ComponentsMade() == made0 && saves() == saves0);
    }
  }
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double m : micros) sum += m;
  long long totalAllocs = 0, framesWithAllocs = 0, worstAllocs = 0, quietFrames = 0, quietWithAllocs = 0;
  for (size_t f = 0; f < allocs.size(); ++f) {
    const long long a = allocs[f];
    totalAllocs += a;
    framesWithAllocs += a > 0;
    worstAllocs = std::max(worstAllocs, a);
    quietFrames += quiet[f];
    quietWithAllocs += quiet[f] && a > 0;
  }
  double p99 =
      sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(sorted.size())))];
  std::printf(
      "{\"frames\":%d,\"runsEnded\":%d,\"meanUs\":%.2f,\"p99Us\":%.2f,\"worstUs\":%.2f,"
      "\"allocationsPerFrame\":%.4f,\"framesWithAllocations\":%lld,\"worstFrameAllocations\":%lld,"
      "\"quietFrames\":%lld,\"quietFramesWithAllocations\":%lld,\"flightsStarted\":%lld,\"warmupFrames\":%d,"
      "\"warmupLevel\":%d,\"components\":%zu,\"world5Frames\":%d,\"botMeanUs\":%.2f}\n",
      frames, runs, sum / static_cast<double>(micros.size()), p99, sorted.back(),
      static_cast<double>(totalAllocs) / static_cast<double>(allocs.size()), framesWithAllocs, worstAllocs,
      quietFrames, quietWithAllocs, flightsStarted, warmup, firstLoopLevel, host.Runtime().ComponentCount(),
      world5Frames, botMicros / (warmup + frames));
  std::filesystem::remove_all(dir);
  return 0;
}
