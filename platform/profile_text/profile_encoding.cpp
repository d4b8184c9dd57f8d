// Detecting a profile's encoding and converting UTF-16LE text to UTF-8.
#include "platform/profile_text/profile_encoding.h"

#include <cstdint>

namespace platform::provider {
namespace {

constexpr char kNoCharacter = '?';
constexpr char kUtf16LeMark[] = "\xFF\xFE";

uint32_t UnitAt(std::string_view units, size_t i) {
  return static_cast<uint32_t>(static_cast<unsigned char>(units[i])) |
         static_cast<uint32_t>(static_cast<unsigned char>(units[i + 1])) << 8;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | code >> 6));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | code >> 12));
    out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | code >> 18));
    out->push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

void AppendUnit(uint32_t unit, std::string* out) {
  out->push_back(static_cast<char>(unit & 0xFF));
  out->push_back(static_cast<char>(unit >> 8));
}

// The character of the well-formed UTF-8 sequence at text[i] and its length, or a length of 0 when
// no well-formed sequence starts there (a stray continuation byte, an overlong form, a surrogate, a
// code beyond U+10FFFF, a sequence cut short).
uint32_t DecodeUtf8(std::string_view text, size_t i, size_t* length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  *length = 0;
  size_t extra = 0;
  uint32_t code = 0;
  uint32_t least = 0;
  if (lead < 0x80) {
    *length = 1;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (i + extra >= text.size()) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || IsHighSurrogate(code) || IsLowSurrogate(code)) return 0;
  *length = extra + 1;
  return code;
}

}  // namespace

std::string Utf8ToUtf16Le(std::string_view text) {
  std::string units;
  units.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    const uint32_t code = DecodeUtf8(text, i, &length);
    if (length == 0) {
      AppendUnit(static_cast<unsigned char>(kNoCharacter), &units);
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      AppendUnit(0xD800 + ((code - 0x10000) >> 10), &units);
      AppendUnit(0xDC00 + ((code - 0x10000) & 0x3FF), &units);
    } else {
      AppendUnit(code, &units);
    }
    i += length;
  }
  return units;
}

std::string Utf16LeToUtf8(std::string_view units) {
  std::string text;
  text.reserve(units.size() / 2 * 3 / 2);
  const size_t count = units.size() / 2;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t unit = UnitAt(units, 2 * i);
    if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(UnitAt(units, 2 * i + 2))) {
      const uint32_t low = UnitAt(units, 2 * ++i);
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), &text);
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      text.push_back(kNoCharacter);
    } else {
      AppendUtf8(unit, &text);
    }
  }
  return text;
}

bool Utf16LeRoundTrips(std::string_view file) {
  const std::string_view units = file.substr(2);
  return units.size() % 2 == 0 && Utf8ToUtf16Le(Utf16LeToUtf8(units)) == units;
}

std::string Utf16LeFile(std::string_view text) { return kUtf16LeMark + Utf8ToUtf16Le(text); }

}  // namespace platform::provider
