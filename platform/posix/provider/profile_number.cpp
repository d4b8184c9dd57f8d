// Windows' automatic-base string-to-integer conversion, without overflow detection.
#include "platform/posix/provider/profile_number.h"

namespace platform::provider {
namespace {

// The value of c as a digit, or 36 when it is none (larger than every base).
uint32_t DigitValue(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'z') return u - 'a' + 10;
  if (u >= 'A' && u <= 'Z') return u - 'A' + 10;
  return 36;
}

}  // namespace

uint32_t ParseProfileInteger(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= 0x20) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  uint32_t base = 10;
  if (pos + 1 < text.size() && text[pos] == '0') {
    switch (text[pos + 1]) {
      case 'x':
        base = 16;
        break;
      case 'o':
        base = 8;
        break;
      case 'b':
        base = 2;
        break;
      default:
        break;
    }
    if (base != 10) pos += 2;
  }
  uint32_t value = 0;
  for (; pos < text.size(); ++pos) {
    uint32_t digit = DigitValue(text[pos]);
    if (digit >= base) break;
    value = value * base + digit;  // unsigned: wraps modulo 2^32 by definition
  }
  return negative ? 0u - value : value;
}

}  // namespace platform::provider
