// The nibble codec. Bytes are taken as unsigned; no encoded character is ever NUL.
#include "codec/nibble_codec.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr unsigned char kNibbleBase = 0x30;  // '0': the character of the four-bit value 0
constexpr unsigned char kLowNibble = 0x0F;

}  // namespace

int EncodeNibbles(const char* text, char* out) noexcept {
  if (text == nullptr || out == nullptr) return 0;
  const size_t n = std::strlen(text);
  // From the last byte back, so that each pair lands at or after the byte it comes from and encoding
  // within the source buffer never overwrites a byte still to be read.
  out[2 * n] = '\0';
  for (size_t i = n; i-- > 0;) {
    const auto b = static_cast<unsigned char>(text[i]);
    out[2 * i + 1] = static_cast<char>(kNibbleBase + (b & kLowNibble));
    out[2 * i] = static_cast<char>(kNibbleBase + (b >> 4));
  }
  return static_cast<int>(2 * n);
}

int DecodeNibbles(const char* text, char* out) noexcept {
  if (text == nullptr || out == nullptr) return 0;
  const size_t n = std::strlen(text) / 2;
  size_t length = n;  // up to the first decoded NUL
  for (size_t i = 0; i < n; ++i) {
    const auto high = static_cast<unsigned char>(text[2 * i]) & kLowNibble;
    const auto low = static_cast<unsigned char>(text[2 * i + 1]) & kLowNibble;
    out[i] = static_cast<char>((high << 4) | low);
    if (out[i] == '\0' && length == n) length = i;
  }
  out[n] = '\0';
  return static_cast<int>(length);
}
