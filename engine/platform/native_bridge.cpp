// The process-wide bridge and the checks of what is handed to the system.
#include "engine/platform/native_bridge.h"

#include <cstring>

namespace tw {
namespace {

// Keeps the unowned pointer to the bridge in force, and holds the character checks for text that
// is handed to the system. The checks compare plain ASCII ranges, so the locale has no say in what
// counts as a letter.
NativeBridge* current = nullptr;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

NativeBridge* CurrentNativeBridge() { return current; }

NativeBridge* SetCurrentNativeBridge(NativeBridge* bridge) {
  NativeBridge* previous = current;
  current = bridge;
  return previous;
}

bool IsSafeLink(std::string_view link) {
  constexpr std::string_view Scheme = "https://";
  if (link.size() <= Scheme.size() || link.size() > 2000 || link.substr(0, Scheme.size()) != Scheme)
    return false;
  for (char c : link.substr(Scheme.size())) {
    if (IsLetter(c) || IsDigit(c)) continue;
    // strchr also matches the terminating zero of its list, so a NUL byte has to be refused first.
    if (c == '\0' || std::strchr("-._~:/?#@!$&*+,;=%", c) == nullptr) return false;
  }
  return true;
}

bool IsValidPackageName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  int parts = 0;
  bool partStart = true;
  for (char c : name) {
    if (partStart) {
      if (!IsLetter(c)) return false;
      partStart = false;
      ++parts;
    } else if (c == '.') {
      partStart = true;
    } else if (!IsLetter(c) && !IsDigit(c) && c != '_') {
      return false;
    }
  }
  // "com.app" has two parts and passes; "com" has one, and "com." still waits for a part to start,
  // so both fail.
  return !partStart && parts >= 2;
}

bool IsNumericId(std::string_view id) {
  if (id.empty() || id.size() > 20) return false;
  for (char c : id)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsValidPageName(std::string_view name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!IsLetter(c) && !IsDigit(c) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

}  // namespace tw
