// Text files of recorded input events.
#include "engine/input/input_recording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace tw {
namespace {

constexpr const char* Header = "tidewell-input 2";
constexpr const char* HeaderVersion1 = "tidewell-input 1";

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

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool SaveInputRecording(const std::string& path, const std::vector<InputEvent>& events, std::string* error,
                        int frames) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return Fail(error, "cannot write " + temp);
    out << Header << '\n';
    char line[96];
    for (const InputEvent& e : events) {
      std::snprintf(line, sizeof line, "%d %c %d %.9g %.9g\n", e.frame, TypeLetter(e.type), e.finger,
                    static_cast<double>(e.x), static_cast<double>(e.y));
      out << line;
      frames = std::max(frames, e.frame);
    }
    out << "end " << frames << '\n';
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return Fail(error, "cannot write " + temp);
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return Fail(error, "cannot replace " + path);
  }
  return true;
}

bool LoadInputRecording(const std::string& path, std::vector<InputEvent>& events, std::string* error,
                        int* frames) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot read " + path);
  std::string line;
  if (!std::getline(in, line)) return Fail(error, path + ": empty, not an input recording");
  const bool version1 = line == HeaderVersion1;
  if (!version1 && line != Header) return Fail(error, path + ":1: not an input recording");
  std::vector<InputEvent> read;
  int lineNo = 1;
  int length = -1;  // the end line's frame count, once read
  while (std::getline(in, line)) {
    ++lineNo;
    std::string where = path;
    where.append(":").append(std::to_string(lineNo)).append(": ");
    if (length >= 0) return Fail(error, where + "nothing may follow the end line");
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string rest;
    if (!version1 && line.rfind("end ", 0) == 0) {
      std::string word;
      if (!(fields >> word >> length) || (fields >> rest) || length < 0)
        return Fail(error, where + "expected end <frames>");
      if (!read.empty() && length < read.back().frame)
        return Fail(error, where + "the session ends before its last event");
      continue;
    }
    InputEvent e;
    std::string type;
    double x = 0, y = 0;
    if (!(fields >> e.frame >> type >> e.finger >> x >> y) || (fields >> rest))
      return Fail(error, where + "expected <frame> <type> <finger> <x> <y>");
    if (!LetterType(type, e.type))
      return Fail(error, where.append("unknown event type '").append(type).append("'"));
    if (e.frame < 1 || (!read.empty() && e.frame < read.back().frame))
      return Fail(error, where + "frames must start at 1 and not go back");
    if (e.finger < 0 || e.finger >= FingerMap::MaxFingers) return Fail(error, where + "finger out of range");
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e7 || std::fabs(y) > 1e7)
      return Fail(error, where + "position is not a usable number");
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    read.push_back(e);
  }
  if (in.bad()) return Fail(error, path + ": read failed after line " + std::to_string(lineNo));
  if (!version1 && length < 0)
    return Fail(error, path + ":" + std::to_string(lineNo) + ": cut off: the end line is missing");
  events = std::move(read);
  if (frames) *frames = std::max(length, 0);
  return true;
}

}  // namespace tw
