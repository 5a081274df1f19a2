// Option parsing: strict, so a typo fails instead of silently doing something else.
#include "app/options.h"

#include "app/service_flags.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace tidewell::app {

namespace {
// Turns the command line into Options in two stages: a loop reads the arguments from left to
// right, then checks on the whole set reject combinations that cannot work together. The first
// problem ends parsing with false and a message, and whatever was read before it stays in the
// output. Numbers must fill their whole argument, so "12x" fails, as does a value too large for
// its type. Options of the platform services are passed on to the service flag functions, which
// also supply the end of the usage text.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && ptr == text.data() + text.size();
}
}  // namespace

const char* UsageText() {
  // Built on the first call and kept for the life of the program, so the returned pointer stays
  // valid.
  static const std::string text =
      std::string(
          "usage: tidewell [options]\n"
          "  --headless          run without a window or sound (null backends)\n"
          "  --frames N          run N frames, then exit\n"
          "  --seed S            fix the random generator (reproducible runs)\n"
          "  --data-dir DIR      folder of the save file (default: the per-user data folder)\n"
          "  --screenshot FILE   with --frames N: write frame N as a PNG, then exit\n"
          "  --bot               let the bot play (with --headless: prints one JSON line per run)\n"
          "  --runs N            number of bot runs\n"
          "  --scene NAME        first scene (default PreGame)\n"
          "  --check-content     check every content file, then exit (3 on a content mistake)\n"
          "  --record FILE       write this session's input to FILE (offline, --seed 1 unless given)\n"
          "  --replay FILE       play FILE's input instead of the player's, as many frames as it ran\n"
          "  --level-check       with --headless: play every level template with the precise bot\n"
          "  --tries N           level check: tries per template, version and mirror (default 5)\n"
          "  --json FILE         level check: also write the table as JSON\n"
          "  --only TEXT         level check: only the templates whose name holds TEXT\n"
          "  --audio-trace FILE  write one JSON line per audio event (time, stream or effect, clip)\n"
          "  --record-audio FILE with --headless: write the sound of the run to a WAV file\n"
          "  --render-sound NAME=FILE.wav  render one sound recipe (\"Music/World1\") to a WAV file\n"
          "  --scale N           window pixels per point, 1 to 4 (a high-density display)\n"
          "  --frame-stats       print the spread of frame times when the window closes\n"
          "  --content-dir DIR   content folder (default: the installed one beside the executable)\n"
          "  --startup-report    print when the first frame was shown and the peak memory (JSON)\n"
          "  --help              this text\n") +
      ServiceFlagsUsage();
  return text.c_str();
}

// Expects `error` to be empty on entry, since the number options keep a message that is already
// there. A repeated option overwrites its earlier value.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument as the value and moves `i` past it, so the loop does not read it as
    // an option. A leading dash is no obstacle: "--frames -5" gets as far as the range check.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--bot") {
      out.bot = true;
    } else if (a == "--level-check") {
      out.levelCheck = true;
    } else if (a == "--tries") {
      // Two failures share this branch. A missing value has already set "--tries needs a value",
      // which is kept; for "abc" or 0 the error is still empty and gets the range message. The
      // comma expression sets it and yields false. The other number options work the same way.
      if (!value(v) || !ParseNumber(v, out.tries) || out.tries < 1)
        return error.empty() ? (error = "--tries needs a number of at least 1", false) : false;
    } else if (a == "--json") {
      if (!value(v)) return false;
      out.json = v;
    } else if (a == "--only") {
      if (!value(v)) return false;
      out.only = v;
    } else if (a == "--check-content") {
      out.checkContent = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--frames") {
      // Zero is accepted but negatives are not, so the default of -1 can only mean that the option
      // was not given.
      if (!value(v) || !ParseNumber(v, out.frames) || out.frames < 0)
        return error.empty() ? (error = "--frames needs a whole number", false) : false;
    } else if (a == "--runs") {
      if (!value(v) || !ParseNumber(v, out.runs) || out.runs < 1)
        return error.empty() ? (error = "--runs needs a number of at least 1", false) : false;
    } else if (a == "--seed") {
      // Parsed into a local so that the optional is filled only on success; seed 0 stays distinct
      // from no seed.
      uint64_t s = 0;
      if (!value(v) || !ParseNumber(v, s))
        return error.empty() ? (error = "--seed needs a whole number", false) : false;
      out.seed = s;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      out.dataDir = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      out.screenshot = v;
    } else if (a == "--audio-trace") {
      if (!value(v)) return false;
      out.audioTrace = v;
    } else if (a == "--render-sound") {
      if (!value(v)) return false;
      // Both sides of the '=' must hold text: "Music/World1=a.wav" passes, "=a.wav" and
      // "Music/World1=" do not. The find comes first because front() and back() are undefined on
      // an empty view.
      if (v.find('=') == std::string_view::npos || v.front() == '=' || v.back() == '=') {
        error = "--render-sound needs NAME=FILE.wav";
        return false;
      }
      out.renderSound = v;
    } else if (a == "--record-audio") {
      if (!value(v)) return false;
      out.recordAudio = v;
    } else if (a == "--scale") {
      if (!value(v) || !ParseNumber(v, out.scale) || out.scale < 1 || out.scale > 4)
        return error.empty() ? (error = "--scale needs a whole number from 1 to 4", false) : false;
    } else if (a == "--frame-stats") {
      out.frameStats = true;
    } else if (a == "--content-dir") {
      if (!value(v)) return false;
      out.contentDir = v;
    } else if (a == "--startup-report") {
      out.startupReport = true;
    } else if (a == "--record") {
      if (!value(v)) return false;
      out.record = v;
    } else if (a == "--replay") {
      if (!value(v)) return false;
      out.replay = v;
    } else if (a == "--scene") {
      if (!value(v)) return false;
      out.scene = v;
    } else if (IsServiceFlag(a)) {
      if (!value(v) || !ApplyServiceFlag(a, v, out.services, error)) return false;
    } else if (const size_t eq = a.find('=');
               eq != std::string_view::npos && IsServiceFlag(a.substr(0, eq))) {
      // Only the service options also take the joined form: "--ads=reward" has its '=' at index 5
      // and splits into "--ads" and "reward". "--frames=10" ends up as an unknown option.
      if (!ApplyServiceFlag(a.substr(0, eq), a.substr(eq + 1), out.services, error)) return false;
    } else {
      // Arguments without dashes land here too, as there are no positional ones.
      error = "unknown option " + std::string(a);
      return false;
    }
  }
  // The combinations are checked after the loop, so the order in which the options were given does
  // not matter.
  if (!out.screenshot.empty() && out.headless) {
    error = "--screenshot needs the window (headless runs draw nothing): leave out --headless";
    return false;
  }
  if (!out.record.empty() && !out.replay.empty()) {
    error = "--record and --replay exclude each other";
    return false;
  }
  // Only replaying excludes the bot; --record together with --bot is accepted.
  if (!out.replay.empty() && out.bot) {
    error = "--replay plays the recorded finger; it cannot be given with --bot";
    return false;
  }
  // A session replays only from the same seed; without one the game would be unseeded.
  if ((!out.record.empty() || !out.replay.empty()) && !out.seed) out.seed = 1;
  if (!out.recordAudio.empty() && !out.headless) {
    error = "--record-audio needs --headless (in the window, record with SDL's disk audio driver)";
    return false;
  }
  return true;
}

}  // namespace tidewell::app
