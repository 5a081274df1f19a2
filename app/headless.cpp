// Headless runner: what CI and the bot use.
#include "app/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/bot.h"
#include "app/level_check.h"
#include "app/session.h"
#include "app/start_checks.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/content/content.h"
#include "engine/core/runtime.h"
#include "engine/input/input_event.h"
#include "game/flow/content_check.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"

namespace tidewell::app {

namespace {

// Plays runs until `options.runs` have ended (or --frames ran out), one JSON line per run.
int RunBot(GameHost& game, const Options& options) {
  Bot::Settings settings;
  settings.seed = options.seed.value_or(1);
  Bot bot(settings);
  RunReport report;
  int finished = 0, surfaced = 0, nextLoop = 0;
  long long levels = 0, points = 0;
  int frame = 0;
  // Without --frames each run gets 72000 frames, 20 minutes at 60 a second. That is more than the
  // 54000 after which the bot gives up, so a long run can still end by itself.
  int frameLimit = options.frames < 0 ? options.runs * 60 * 60 * 20 : options.frames;
  while (finished < options.runs && frame < frameLimit) {
    game.Step();
    ++frame;
    Game* g = game.FindGame();
    // Frames without a game scene still count towards the limit, so the loop ends even if none
    // appears.
    if (!g) continue;
    if (bot.Think(*g, game.Input(), report)) {
      ++finished;
      levels += report.level;
      points += report.points;
      if (report.newGamePlus > 0) ++surfaced;
      // Levels count 100 per loop, so reaching the surface alone gives 100 and only play in the
      // next loop goes above it.
      if (report.level > 100) ++nextLoop;
      std::printf("%s\n", report.ToJson().c_str());
      std::fflush(stdout);
    }
  }
  // The last run's pickups are still flying to the counter: let the count end, so that the save
  // holds every essence the runs collected (the game saves once the count is done).
  const int countLimit = finished == options.runs ? frame + 60 * 60 * 2 : frame;
  // Steps without asking the bot, so no new run is started by its finger. The wait is capped at
  // 7200 frames, and it is skipped when the runs fell short, as the limit then equals the current
  // frame. The game is looked up again after each step because a step may change the scene.
  for (Game* g = game.FindGame(); g && g->state() == Game::State::GameOver && frame < countLimit;
       g = game.FindGame()) {
    game.Step();
    ++frame;
  }
  std::printf(
      "{\"summary\":true,\"runs\":%d,\"surfaced\":%d,\"continuedNextLoop\":%d,\"meanLevel\":%.1f,"
      "\"meanPoints\":%.1f,\"frames\":%d}\n",
      finished, surfaced, nextLoop, finished ? double(levels) / finished : 0.0,
      finished ? double(points) / finished : 0.0, frame);
  // Fails when the frame limit came before the wanted number of runs.
  return finished == options.runs ? 0 : 1;
}

// --record / --replay: the game (with the bot when asked) for the given or the recorded frames.
int RunSession(GameHost& game, const Options& options, Session& session) {
  Bot::Settings settings;
  settings.seed = options.seed.value_or(1);
  Bot bot(settings);
  RunReport report;
  // An explicit --frames wins. Otherwise a recording takes 600 frames and a replay runs for as
  // long as it was recorded.
  int frames = options.frames >= 0 ? options.frames : options.replay.empty() ? 600 : session.ReplayFrames();
  for (int f = 0; f < frames; ++f) {
    // The order matters: the bot thinks last, so its events wait in the queue for the next frame
    // and are there when that frame's BeforeFrame runs.
    session.BeforeFrame(game);
    game.Step();
    session.AfterFrame(game);
    if (Game* g = game.FindGame(); g && options.bot) bot.Think(*g, game.Input(), report);
  }
  return session.End(game);
}

}  // namespace

int CheckContent() {
  HostOptions host;
  host.offline = true;
  GameHost game(host);
  const int files = CheckAllContent();
  std::printf("content ok: %d files\n", files);
  return 0;
}

int RenderSound(const std::string& nameAndFile) {
  // Split at the first equals sign, so the file name may hold more of them but the sound's name
  // may not.
  const size_t eq = nameAndFile.find('=');
  const std::string name = nameAndFile.substr(0, eq), file = nameAndFile.substr(eq + 1);
  tw::NullAudioOutput out;
  std::string error;
  if (!out.Record(file, &error)) {
    std::fprintf(stderr, "tidewell: %s\n", error.c_str());
    return 1;
  }
  tw::AudioOutput::SetCurrent(&out);
  const tw::AudioClip& clip = tw::ClipLibrary::Get(name);
  {
    // The block ends the source's life while the output is still the current one; only then is the
    // output taken away.
    tw::AudioSource source;
    source.SetClip(&clip);
    source.Play();
    out.Advance(clip.Length());
  }
  tw::AudioOutput::SetCurrent(nullptr);
  const int16_t* s = clip.Samples();
  double energy = 0;
  int peak = 0;
  // The samples of all channels lie in one array, so the count is frames times channels.
  for (int64_t i = 0; i < clip.Frames() * clip.Channels(); ++i) {
    // Widened to int because the lowest sample, -32768, has no positive twin in 16 bits. It gives
    // a peak of exactly 1.
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    // The first factor is a double, so the product and the sum are both taken in double.
    energy += static_cast<double>(s[i]) * s[i];
  }
  const double n = static_cast<double>(clip.Frames() * clip.Channels());
  // An empty clip has n = 0 and prints an rms of 0 instead of dividing by it.
  std::printf("{\"sound\":\"%s\",\"seconds\":%.3f,\"rate\":%d,\"peak\":%.3f,\"rms\":%.4f,\"bytes\":%zu}\n",
              name.c_str(), clip.Length(), clip.SampleRate(), peak / 32768.0,
              n > 0 ? std::sqrt(energy / n) / 32768.0 : 0.0, clip.Bytes());
  return 0;
}

// The level sweep's table: one row per template, version and mirror.
int RunLevelCheckTable(const Options& options) {
  LevelCheckOptions check;
  check.tries = options.tries;
  check.seed = options.seed.value_or(1);
  // The filter keeps its own copy of the text and matches any part of a template's name. Without
  // --only it stays unset.
  if (!options.only.empty())
    check.only = [only = options.only](const LevelCheckCell& c) {
      return c.level.find(only) != std::string::npos;
    };
  std::printf("%-34s %7s %6s %5s %6s  %s\n", "template", "version", "mirror", "tries", "passes", "deaths");
  // Each row is flushed as it is printed, so a long sweep shows its progress even through a pipe.
  check.onCell = [](const LevelCheckCell& c) {
    std::string deaths;
    for (const auto& [cause, n] : c.deaths) deaths += cause + "=" + std::to_string(n) + " ";
    std::printf("%-34s %7d %6s %5d %6d  %s%s\n", c.level.c_str(), c.version, c.mirrored ? "yes" : "no",
                c.tries, c.passes, deaths.c_str(), CellPasses(c) ? "" : " FAIL");
    std::fflush(stdout);
  };
  const std::vector<LevelCheckCell> cells = RunLevelCheck(check);
  const auto failed =
      std::count_if(cells.begin(), cells.end(), [](const LevelCheckCell& c) { return !CellPasses(c); });
  std::printf("{\"summary\":true,\"cells\":%zu,\"failed\":%td}\n", cells.size(), failed);
  // The file is written whether or not cells failed; a file that cannot be opened returns 1 even
  // when every cell passed.
  if (!options.json.empty()) {
    FILE* f = std::fopen(options.json.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "tidewell: cannot write %s\n", options.json.c_str());
      return 1;
    }
    const std::string text = LevelCheckJson(cells);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return failed == 0 ? 0 : 1;
}

int RunHeadless(const Options& options) {
  // The sweep returns before any session or host is set up, so the record, replay and bot options
  // have no effect on it.
  if (options.levelCheck) return RunLevelCheckTable(options);
  const bool session = !options.record.empty() || !options.replay.empty();
  Session recording;
  if (!options.replay.empty()) {
    std::string error;
    // Loaded before the host is built, so an unreadable recording ends the program with code 2
    // before any game starts.
    if (!recording.LoadReplay(options.replay, error)) {
      std::fprintf(stderr, "tidewell: %s\n", error.c_str());
      return 2;
    }
  }
  HostOptions host;
  host.seed = options.seed;
  host.dataDir = options.dataDir;
  host.analyticsFile = true;
  host.services = options.services;
  host.offline = options.bot || session;
  host.audioTrace = options.audioTrace;
  host.recordAudio = options.recordAudio;
  GameHost game(host);
  RegisterDemoComponents();
  if (session) {
    recording.StartScreen();
    // Begin comes before Boot, so the session is already under way when the first scene loads.
    recording.Begin(game, options.record);
  }
  game.Boot(options.scene);
  // A session is tested before the bot because RunSession drives a bot of its own when one is
  // asked for.
  if (session) return RunSession(game, options, recording);
  if (options.bot) return RunBot(game, options);
  int frames = options.frames < 0 ? 600 : options.frames;
  game.Step(frames);
  tw::Runtime& rt = game.Runtime();
  std::string content;
  for (char c : tw::Content::Root()) {
    // Quotes and backslashes are escaped to keep the line valid JSON: C:\game is printed as
    // C:\\game.
    if (c == '"' || c == '\\') content += '\\';
    content += c;
  }
  std::printf("{\"frames\":%d,\"scene\":\"%s\",\"sceneLoads\":%d,\"components\":%zu,\"content\":\"%s\"}\n",
              rt.Time().frameCount, rt.SceneName().c_str(), rt.SceneLoadCount(), rt.ComponentCount(),
              content.c_str());
  return 0;
}

}  // namespace tidewell::app
