// Frame cost of real play: the bot plays headless; we time every frame and count the heap
// allocations made inside it (the global allocation functions are replaced in this binary). After
// the warm-up every run is carried to level 80 as it starts, so that world 5's bombs, stalk-ups,
// whirlers and the rest are on screen; the bot plays precisely there, so it stays in world 5.
// With TIDEWELL_ALLOC_TRACE=1 in the environment, every allocation inside a counted frame prints its
// frame, size and call stack to stderr (addresses resolve with addr2line against this binary).
// With TIDEWELL_SLOW_FRAMES=N, every timed frame over N µs is listed on stderr after the run with
// what the game did in it (levels placed, level copies built, set up or reused, levels activated,
// components created and started, objects destroyed, saves written, flights started, a warp or a
// run's end); with TIDEWELL_SLOW_WARMUP=N too, the warm-up's frames over N µs are listed the same
// way. Under callgrind, TIDEWELL_CALLGRIND_FRAMES=a,b,... (timed frames; w<n> for warm-up frame n)
// dumps the counts of just those frames, each in a file of its own.
#include <execinfo.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TIDEWELL_CALLGRIND 1
#endif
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
#include "game/world/world.h"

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

// What one frame did, as read from the game's running totals; kept only for the slow-frame list.
struct FrameWork {
  tw::Runtime::WorkCounts runtime;
  tidewell::World::WorkCounts world;
  uint64_t made = 0;

  static FrameWork Read(tidewell::GameHost& host) {
    FrameWork w;
    w.runtime = host.Runtime().Work();
    w.made = host.Runtime().ComponentsMade();
    if (const tidewell::Game* g = host.FindGame(); g && g->GetWorld()) w.world = g->GetWorld()->Work();
    return w;
  }
};

struct SlowFrame {
  bool warmup = false;
  int frame = 0;
  double micros = 0;
  int level = 0;
  int state = -1;
  int flights = 0;
  bool warped = false, runEnded = false;
  long long allocations = 0;
  int saves = 0;
  FrameWork before, after;
};

// Frames named in TIDEWELL_CALLGRIND_FRAMES: timed ones as they are, warm-up ones as -1 - n.
std::vector<int> CallgrindFrames() {
  std::vector<int> out;
  const char* v = std::getenv("TIDEWELL_CALLGRIND_FRAMES");
  for (const char* p = v; p && *p;) {
    const bool warm = *p == 'w';
    if (warm) ++p;
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p) break;
    out.push_back(warm ? static_cast<int>(-1 - n) : static_cast<int>(n));
    p = *end == ',' ? end + 1 : end;
  }
  return out;
}

long long EnvMicros(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::atoll(v) : 0;
}

void PrintSlowFrames(const std::vector<SlowFrame>& list) {
  for (const SlowFrame& f : list) {
    const auto d = [](uint64_t a, uint64_t b) { return static_cast<unsigned long long>(b - a); };
    const tw::Runtime::WorkCounts& r0 = f.before.runtime;
    const tw::Runtime::WorkCounts& r1 = f.after.runtime;
    const tidewell::World::WorkCounts& w0 = f.before.world;
    const tidewell::World::WorkCounts& w1 = f.after.world;
    std::fprintf(
        stderr,
        "slow %s frame %d: %.1f us, level %d, state %d, flights %d, levels placed %llu, copies built "
        "%llu set up %llu reused %llu, levels activated %llu, components made %llu created %llu "
        "started %llu freed %llu, objects destroyed %llu, allocations %lld, saves %d%s%s\n",
        f.warmup ? "warm-up" : "timed", f.frame, f.micros, f.level, f.state, f.flights,
        d(w0.levelsPlaced, w1.levelsPlaced), d(w0.copiesBuilt, w1.copiesBuilt),
        d(w0.copiesSetUp, w1.copiesSetUp), d(w0.copiesReused, w1.copiesReused),
        d(w0.levelsActivated, w1.levelsActivated), d(f.before.made, f.after.made), d(r0.created, r1.created),
        d(r0.started, r1.started), d(r0.componentsFreed, r1.componentsFreed),
        d(r0.objectsDestroyed, r1.objectsDestroyed), f.allocations, f.saves, f.warped ? ", after a warp" : "",
        f.runEnded ? ", run ended" : "");
  }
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
  const long long slowTimed = EnvMicros("TIDEWELL_SLOW_FRAMES");
  const long long slowWarmup = EnvMicros("TIDEWELL_SLOW_WARMUP");
  std::vector<SlowFrame> slowFrames;
  if (slowTimed > 0 || slowWarmup > 0) slowFrames.reserve(static_cast<size_t>(frames) + maxWarmup);
  bool warpedLast = false, endedLast = false;
  const std::vector<int> dumpFrames = CallgrindFrames();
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
    const FrameWork work0 = slowFrames.capacity() > 0 ? FrameWork::Read(host) : FrameWork{};
    const long long flights0 = flightsStarted;
    const bool dump =
        std::find(dumpFrames.begin(), dumpFrames.end(), i < warmup ? -1 - i : i - warmup) != dumpFrames.end();
#ifdef TIDEWELL_CALLGRIND
    if (dump) CALLGRIND_ZERO_STATS;
#endif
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
#ifdef TIDEWELL_CALLGRIND
    if (dump) CALLGRIND_DUMP_STATS;
#else
    (void)dump;
#endif
    long long a1 = g_allocations.load();
    g_traceFrame.store(-1);
    // The bot is the player's hand, not part of the frame: it is timed on its own.
    game = host.FindGame();
    const long long limit = i < warmup ? slowWarmup : slowTimed;
    const double frameMicros = std::chrono::duration<double, std::micro>(t1 - t0).count();
    if (limit > 0 && frameMicros > static_cast<double>(limit) && slowFrames.size() < slowFrames.capacity()) {
      SlowFrame f;
      f.warmup = i < warmup;
      f.frame = i < warmup ? i : i - warmup;
      f.micros = frameMicros;
      f.level = game ? game->CurrentLevel() : -99;
      f.state = game ? static_cast<int>(game->state()) : -1;
      f.flights = static_cast<int>(flightsStarted - flights0);
      f.warped = warpedLast;
      f.runEnded = endedLast;
      f.allocations = a1 - a0;
      f.saves = saves() - saves0;
      f.before = work0;
      f.after = FrameWork::Read(host);
      slowFrames.push_back(f);
    }
    warpedLast = endedLast = false;
    if (game && bot.Think(*game, host.Input(), report)) {
      ++runs;
      endedLast = true;
    }
    if (game && i < warmup) firstLoopLevel = std::max(firstLoopLevel, game->CurrentLevel());
    botMicros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t1).count();
    if (game) {
      const bool ingame = game->state() == tidewell::Game::State::Ingame;
      if (i >= warmup && ingame && !wasIngame) {
        tidewell::app::WarpToLevel(*game, 80);
        warpedLast = true;
      }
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
  PrintSlowFrames(slowFrames);
  std::filesystem::remove_all(dir);
  return 0;
}
