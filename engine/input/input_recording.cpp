// Text files of recorded input events.
#include "engine/input/input_recording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace tw {
namespace {

// Saves a session's input events and screen changes as lines of text and reads them back with
// strict checks. Writing merges the two lists by frame, relies on each being in frame order
// already, and fills a temporary file that is renamed to the target at the end. Reading builds a
// local recording line by line, with one running frame number shared by events and screens, and
// hands it to the caller only once the whole file has passed.
constexpr const char* Header = "tidewell-input 2";
constexpr const char* HeaderVersion1 = "tidewell-input 1";

// The letters must stay in step with LetterType, which reads them back. Only a value outside the
// enum gives '?', and loading refuses that letter.
char TypeLetter(InputEventType t) {
  switch (t) {
    case InputEventType::Down: return 'D';
    case InputEventType::Move: return 'M';
    case InputEventType::Up: return 'U';
    case InputEventType::Back: return 'B';
  }
  return '?';
}

bool LetterType(const std::string& s, InputEventType& out) {
  if (s == "D")
    out = InputEventType::Down;
  else if (s == "M")
    out = InputEventType::Move;
  else if (s == "U")
    out = InputEventType::Up;
  else if (s == "B")
    out = InputEventType::Back;
  else
    return false;
  return true;
}

// Returns false so that a caller can report and leave in one statement; with a null error the
// reason is dropped.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool SaveInputRecording(const std::string& path, const InputRecording& recording, std::string* error) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return Fail(error, "cannot write " + temp);
    out << Header << '\n';
    // Raised below to the last frame written, because loading refuses a smaller end line: frames
    // of 100 with an event at 120 gives "end 120".
    int frames = recording.frames;
    // The longest line is a screen with three ints of up to 11 characters and three floats of up
    // to 15, about 90 characters in all.
    char line[128];
    // Screens and events merged by frame, a screen before the events of its frame.
    size_t s = 0;
    // Carries on from s, so each screen is written once. With screens at frames 0 and 50, an event
    // at 49 brings out the first, and an event at 50 brings out the second ahead of itself.
    auto writeScreensUpTo = [&](int frame) {
      for (; s < recording.screens.size() && recording.screens[s].frame <= frame; ++s) {
        const RecordedScreen& r = recording.screens[s];
        // Nine significant digits are enough for a float to read back as the same value.
        int n = std::snprintf(line, sizeof line, "screen %d %d %d %.9g", r.frame, r.width, r.height,
                              static_cast<double>(r.dpi));
        if (r.metricsDpi)
          std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %.9g %.9g",
                        static_cast<double>(r.metricsDpi->x), static_cast<double>(r.metricsDpi->y));
        out << line << '\n';
        frames = std::max(frames, r.frame);
      }
    };
    // Events need real frame numbers by now: the NextInputFrame stamp would be written as -1,
    // which loading refuses.
    for (const InputEvent& e : recording.events) {
      writeScreensUpTo(e.frame);
      std::snprintf(line, sizeof line, "%d %c %d %.9g %.9g\n", e.frame, TypeLetter(e.type), e.finger,
                    static_cast<double>(e.x), static_cast<double>(e.y));
      out << line;
      frames = std::max(frames, e.frame);
    }
    // Screens later than the last event, or all of them when there are no events.
    writeScreensUpTo(std::numeric_limits<int>::max());
    out << "end " << frames << '\n';
    // Pushes out buffered text so that a late write error shows in the stream's state before the
    // rename.
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return Fail(error, "cannot write " + temp);
    }
  }
  // The stream was closed at the end of the block above; some systems refuse to rename an open
  // file.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return Fail(error, "cannot replace " + path);
  }
  return true;
}

namespace {

bool UsableDpi(double v) { return std::isfinite(v) && v > 0 && v < 100000; }

// "screen <frame> <width> <height> <dpi> [<h dpi> <v dpi>]"; an empty answer when it is good.
std::string ReadScreen(std::istringstream& fields, int lastFrame, RecordedScreen& out) {
  std::string word, rest;
  double dpi = 0, h = 0, v = 0;
  if (!(fields >> word >> out.frame >> out.width >> out.height >> dpi))
    return "expected screen <frame> <width> <height> <dpi> [<h dpi> <v dpi>]";
  // On a line with a single density this read runs into the end of the text, which sets eof and is
  // accepted; stray text such as "?" stops it earlier and is refused.
  if (fields >> h) {
    if (!(fields >> v) || (fields >> rest))
      return "expected screen <frame> <width> <height> <dpi> [<h dpi> <v dpi>]";
    if (!UsableDpi(h) || !UsableDpi(v)) return "screen density is not a usable number";
    out.metricsDpi = Vec2{static_cast<float>(h), static_cast<float>(v)};
  } else if (!fields.eof()) {
    return "expected screen <frame> <width> <height> <dpi> [<h dpi> <v dpi>]";
  }
  // Frame 0 is allowed here, unlike for events, and a screen may share the frame of the line
  // before it.
  if (out.frame < 0 || out.frame < lastFrame) return "frames must not go back";
  if (out.width < 1 || out.height < 1 || out.width > 16384 || out.height > 16384)
    return "screen size out of range (1 to 16384 pixels)";
  if (!UsableDpi(dpi)) return "screen density is not a usable number";
  out.dpi = static_cast<float>(dpi);
  return {};
}

}  // namespace

bool LoadInputRecording(const std::string& path, InputRecording& recording, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot read " + path);
  std::string line;
  if (!std::getline(in, line)) return Fail(error, path + ": empty, not an input recording");
  // For a version 1 file the "end" and "screen" branches are skipped, so such a line falls through
  // to the event parser and fails there.
  const bool version1 = line == HeaderVersion1;
  if (!version1 && line != Header) return Fail(error, path + ":1: not an input recording");
  InputRecording read;
  int lineNo = 1;
  int lastFrame = 0;
  int length = -1;  // the end line's frame count, once read
  while (std::getline(in, line)) {
    ++lineNo;
    std::string where = path;
    where.append(":").append(std::to_string(lineNo)).append(": ");
    // Tested before the blank-line skip, so even an empty line after the end line is refused.
    if (length >= 0) return Fail(error, where + "nothing may follow the end line");
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string rest;
    if (!version1 && line.rfind("end ", 0) == 0) {
      std::string word;
      if (!(fields >> word >> length) || (fields >> rest) || length < 0)
        return Fail(error, where + "expected end <frames>");
      if (length < lastFrame) return Fail(error, where + "the session ends before its last line");
      continue;
    }
    if (!version1 && line.rfind("screen ", 0) == 0) {
      RecordedScreen screen;
      if (std::string why = ReadScreen(fields, lastFrame, screen); !why.empty())
        return Fail(error, where + why);
      lastFrame = screen.frame;
      read.screens.push_back(screen);
      continue;
    }
    InputEvent e;
    std::string type;
    double x = 0, y = 0;
    // The extra read has to fail: anything left after y makes the line malformed. Back events need
    // their finger and position fields too.
    if (!(fields >> e.frame >> type >> e.finger >> x >> y) || (fields >> rest))
      return Fail(error, where + "expected <frame> <type> <finger> <x> <y>");
    if (!LetterType(type, e.type))
      return Fail(error, where.append("unknown event type '").append(type).append("'"));
    if (e.frame < 1 || e.frame < lastFrame)
      return Fail(error, where + "frames must start at 1 and not go back");
    if (e.finger < 0 || e.finger >= FingerMap::MaxFingers) return Fail(error, where + "finger out of range");
    // Checked as doubles, before narrowing. The limit of 1e7 is below 2^24 (16777216), so whole
    // pixels stay exact in a float.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e7 || std::fabs(y) > 1e7)
      return Fail(error, where + "position is not a usable number");
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    lastFrame = e.frame;
    read.events.push_back(e);
  }
  // The loop ends the same way on a read error as at the end of the file. Without this test first,
  // the error would be reported as a cut-off file, or pass unnoticed in version 1.
  if (in.bad()) return Fail(error, path + ": read failed after line " + std::to_string(lineNo));
  if (!version1 && length < 0)
    return Fail(error, path + ":" + std::to_string(lineNo) + ": cut off: the end line is missing");
  read.frames = version1 ? lastFrame : length;
  recording = std::move(read);
  return true;
}

}  // namespace tw
