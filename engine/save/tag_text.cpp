// Tag entries printed straight into a buffer, byte for byte as the JSON codec pretty-prints them.
#include "engine/save/tag_text.h"

#include <charconv>

#include "engine/save/tag_codec.h"

namespace tw::tag_text {
namespace {

// An entry's braces sit two levels deep in the file (the file, then "tags"); its fields one deeper.
constexpr int EntryDepth = 2;

void Indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth), '\t'); }

void Number(std::string& out, std::int32_t value) {
  // The longest 32-bit value, -2147483648, is 11 characters, so to_chars cannot run out of room
  // and its error code is not looked at.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

bool Quoted(std::string& out, std::string_view text) { return AppendQuoted(out, text); }

}  // namespace

// Escapes as the codec does with ensure_ascii off: the two-character forms where JSON has them,
// \u00xx for the other control characters, every other byte as it is.
bool AppendQuoted(std::string& out, std::string_view text) {
  // Checked before anything is appended, so the loop below can copy bytes from 0x80 up without
  // looking at them again.
  if (!IsValidUtf8(text)) return false;
  static constexpr char Hex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    // Plain char may be signed, and byte 0xC3 would then be negative and pass the test for control
    // characters; the shift also needs the unsigned value.
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u <= 0x1F) {
          out += "\\u00";
          // Two hex digits are enough below 0x20: byte 0x1B gives 1 and then b after the fixed 00.
          out += Hex[u >> 4];
          out += Hex[u & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return true;
}

void AppendQuotedAnyway(std::string& out, std::string_view text) {
  // The old length is kept so that a refused attempt can be cut off without touching the text
  // already in the buffer.
  const std::size_t at = out.size();
  if (AppendQuoted(out, text)) return;
  out.resize(at);
  // The replace handler puts U+FFFD where bytes are bad; the strict default would throw. The -1
  // keeps the result on one line, and false leaves non-ASCII characters unescaped.
  out += tag_codec::json(std::string(text)).dump(-1, ' ', false, tag_codec::json::error_handler_t::replace);
}

namespace {

// A value whose own line is at `depth`: nested lines go one deeper.
bool Value(std::string& out, std::int32_t value, int /*depth*/) {
  Number(out, value);
  return true;
}
bool Value(std::string& out, bool value, int /*depth*/) {
  out += value ? "true" : "false";
  return true;
}
bool Value(std::string& out, std::string_view value, int /*depth*/) { return Quoted(out, value); }
bool Value(std::string& out, const std::string& value, int depth) {
  return Value(out, std::string_view(value), depth);
}
// Prints a nested object: the fields go one level below the line the value starts on and the
// closing brace returns to that level. The kind and the time are put between quotes without
// escaping, so neither may hold a quote, a backslash or a control character.
bool Value(std::string& out, const DateTime& value, int depth) {
  char time[40];
  const std::size_t n = FormatDateTimeTo(value, time, sizeof time);
  out += "{\n";
  Indent(out, depth + 1);
  out += "\"kind\": \"";
  out += DateTimeKindName(value.Kind());
  out += "\",\n";
  Indent(out, depth + 1);
  out += "\"time\": \"";
  out.append(time, n);
  out += "\"\n";
  Indent(out, depth);
  out += '}';
  return true;
}

template <class T>
bool List(std::string& out, const std::vector<T>& values, int depth) {
  // The general path would print a line break between the brackets, so the empty list has its own
  // form.
  if (values.empty()) {
    out += "[]";
    return true;
  }
  out += "[\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    Indent(out, depth + 1);
    // std::vector<bool> hands out a proxy object; the cast makes it a plain bool. For the other
    // element types it changes nothing.
    if (!Value(out, static_cast<const T&>(values[i]), depth + 1)) return false;
    // With three values, i = 0 and 1 are followed by a comma and i = 2 by the line break alone.
    out += i + 1 < values.size() ? ",\n" : "\n";
  }
  Indent(out, depth);
  out += ']';
  return true;
}

template <class T>
bool Dict(std::string& out, const std::map<std::string, T>& values, int depth) {
  if (values.empty()) {
    out += "{}";
    return true;
  }
  out += "{\n";
  // Map iterators have no index, so the entries still to print are counted down; the last brings
  // this to 0 and gets no comma.
  std::size_t left = values.size();
  // std::map walks std::string keys by their bytes as unsigned values, which is the key order the
  // file needs, so nothing is sorted here.
  for (const auto& [key, value] : values) {
    Indent(out, depth + 1);
    // Returning here leaves a half-printed object behind, which the caller has to overwrite or
    // drop.
    if (!Quoted(out, key)) return false;
    out += ": ";
    if (!Value(out, value, depth + 1)) return false;
    out += --left > 0 ? ",\n" : "\n";
  }
  Indent(out, depth);
  out += '}';
  return true;
}

// The entry's fields in byte order of their names: "of", "type", "value".
template <class Write>
bool Fields(std::string& out, std::string_view of, std::string_view type, Write&& value) {
  // An entry replaces what the buffer held, so a slot written twice keeps only the later value. No
  // tabs go before the first brace and no line break after the last, because AppendTag supplies
  // what stands around an entry.
  out.clear();
  out += "{\n";
  // Scalars pass an empty name and get no such line; lists and dicts give their element type.
  // Neither this name nor the type is escaped, so both must be plain text.
  if (!of.empty()) {
    Indent(out, EntryDepth + 1);
    out += "\"of\": \"";
    out += of;
    out += "\",\n";
  }
  Indent(out, EntryDepth + 1);
  out += "\"type\": \"";
  out += type;
  out += "\",\n";
  Indent(out, EntryDepth + 1);
  out += "\"value\": ";
  // The value is told its own line's depth, 3, so its nested lines get four tabs and its closing
  // bracket three.
  if (!value(EntryDepth + 1)) return false;
  out += '\n';
  Indent(out, EntryDepth);
  out += '}';
  return true;
}

}  // namespace

// The lead byte fixes the length of a character and the range of its second byte; narrowing that
// second range is what shuts out overlong forms, surrogates and too large code points. Empty text
// is valid.
bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();
  // Checks k bytes after the lead, the first against lo..hi and the others against 0x80..0xBF, and
  // moves p past the character only on success.
  const auto cont = [&](std::size_t k, unsigned char lo, unsigned char hi) {
    // With k = 2 and only two bytes left, 2 <= 2 refuses the cut-off character before p[2] is read
    // past the end.
    if (static_cast<std::size_t>(end - p) <= k) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (std::size_t i = 2; i <= k; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return false;
    p += k + 1;
    return true;
  };
  while (p < end) {
    const unsigned char c = *p;
    bool ok;
    if (c < 0x80) {
      ++p;
      ok = true;
    } else if (c >= 0xC2 && c <= 0xDF) {
      ok = cont(1, 0x80, 0xBF);
    } else if (c == 0xE0) {
      // A second byte below A0 would spell a code point under U+0800, which has a shorter form.
      ok = cont(2, 0xA0, 0xBF);
    } else if (c == 0xED) {
      // ED 9F BF is U+D7FF; the next, ED A0 80, would be the first surrogate.
      ok = cont(2, 0x80, 0x9F);
    } else if (c >= 0xE1 && c <= 0xEF) {
      ok = cont(2, 0x80, 0xBF);
    } else if (c == 0xF0) {
      // A second byte below 90 would give a code point under U+10000, which fits in three bytes.
      ok = cont(3, 0x90, 0xBF);
    } else if (c >= 0xF1 && c <= 0xF3) {
      ok = cont(3, 0x80, 0xBF);
    } else if (c == 0xF4) {
      // F4 8F BF BF is U+10FFFF, so a second byte of 90 would go past the end.
      ok = cont(3, 0x80, 0x8F);
    } else {
      // Stray continuation bytes, C0, C1 and everything from F5 up cannot start a character.
      ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

// The type name is a parameter because int32 and enum entries differ in nothing else.
bool Entry(std::string& out, std::string_view type, std::int32_t value) {
  return Fields(out, {}, type, [&](int depth) { return Value(out, value, depth); });
}
bool Entry(std::string& out, bool value) {
  return Fields(out, {}, "bool", [&](int depth) { return Value(out, value, depth); });
}
bool Entry(std::string& out, std::string_view value) {
  return Fields(out, {}, "string", [&](int depth) { return Value(out, value, depth); });
}
bool Entry(std::string& out, const DateTime& value) {
  return Fields(out, {}, "datetime", [&](int depth) { return Value(out, value, depth); });
}

template <class T>
bool ListEntry(std::string& out, const std::vector<T>& values) {
  return Fields(out, tag_codec::TypeName<T>(), "list", [&](int depth) { return List(out, values, depth); });
}

template <class T>
bool DictEntry(std::string& out, const std::map<std::string, T>& values) {
  return Fields(out, tag_codec::TypeName<T>(), "dict", [&](int depth) { return Dict(out, values, depth); });
}

// Stops right after the "tags" key: whether an object is opened or an empty one printed is up to
// AppendTag or EndFile.
void BeginFile(std::string& out) {
  out += "{\n\t\"format\": \"";
  out += tag_codec::FormatName;
  out += "\",\n\t\"formatVersion\": ";
  Number(out, tag_codec::FormatVersion);
  out += ",\n\t\"tags\": ";
}

// The first tag opens the object and each later one ends the line of the entry before it, so just
// the first call may pass true. Nothing is sorted here; the caller brings the tags in byte order.
void AppendTag(std::string& out, std::string_view tag, std::string_view text, bool first) {
  out += first ? "{\n" : ",\n";
  Indent(out, EntryDepth);
  // A name that is not valid UTF-8 gets the codec's replacement characters.
  if (!Quoted(out, tag))
    out += tag_codec::json(std::string(tag)).dump(-1, ' ', false, tag_codec::json::error_handler_t::replace);
  out += ": ";
  out += text;
}

// After tags, the last entry's line must be ended before the braces close; without any, the object
// was never opened and is printed whole. The flag must therefore match whether AppendTag was
// called.
void EndFile(std::string& out, bool anyTags) { out += anyTags ? "\n\t}\n}\n" : "{}\n}\n"; }

// NOLINTBEGIN(bugprone-macro-parentheses)
#define TW_SAVED_TYPE(T)                                           \
  template bool ListEntry<T>(std::string&, const std::vector<T>&); \
  template bool DictEntry<T>(std::string&, const std::map<std::string, T>&);

// The templates are defined in this source file, so other files can link only the element types
// instantiated here.
TW_SAVED_TYPE(std::int32_t)
TW_SAVED_TYPE(bool)
TW_SAVED_TYPE(std::string)
TW_SAVED_TYPE(DateTime)
#undef TW_SAVED_TYPE
// NOLINTEND(bugprone-macro-parentheses)

}  // namespace tw::tag_text
