// Detecting a profile's encoding and converting UTF-16LE text to UTF-8.
#include "platform/posix/provider/profile_encoding.h"

#include <cstdint>

namespace platform::provider {
namespace {

constexpr char kNoCharacter = '?';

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

}  // namespace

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

}  // namespace platform::provider
