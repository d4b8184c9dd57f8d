// The nibble codec on any bytes: decoding an encoded text gives it back, and neither direction writes
// past the size its contract states (out buffers are allocated at exactly that size for ASan).
#include <cstring>
#include <memory>
#include <string>

#include "codec/nibble_codec.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const char* text = bytes.c_str();  // up to the first NUL, as a caller's text
  const size_t n = std::strlen(text);

  // Encode into exactly 2n + 1 bytes, then decode into exactly n + 1: the identity.
  auto encoded = std::make_unique<char[]>(2 * n + 1);
  fuzz::Require(EncodeNibbles(text, encoded.get()) == static_cast<int>(2 * n), "encoded length");
  fuzz::Require(std::strlen(encoded.get()) == 2 * n, "encoded text holds a NUL");
  auto decoded = std::make_unique<char[]>(n + 1);
  fuzz::Require(DecodeNibbles(encoded.get(), decoded.get()) == static_cast<int>(n), "decoded length");
  fuzz::Require(std::memcmp(decoded.get(), text, n + 1) == 0, "decode of encode is not the identity");

  // The same round trip within one buffer.
  auto inPlace = std::make_unique<char[]>(2 * n + 1);
  std::memcpy(inPlace.get(), text, n + 1);
  EncodeNibbles(inPlace.get(), inPlace.get());
  fuzz::Require(std::memcmp(inPlace.get(), encoded.get(), 2 * n + 1) == 0, "in-place encode differs");
  DecodeNibbles(inPlace.get(), inPlace.get());
  fuzz::Require(std::memcmp(inPlace.get(), text, n + 1) == 0, "in-place round trip differs");

  // Decode of any text: at most half its length plus 1 bytes written, low four bits only counted.
  auto out = std::make_unique<char[]>(n / 2 + 1);
  const int length = DecodeNibbles(text, out.get());
  fuzz::Require(length >= 0 && static_cast<size_t>(length) <= n / 2, "decoded length out of range");
  fuzz::Require(out[n / 2] == '\0', "decoded text not terminated");
  for (size_t i = 0; i < n / 2; ++i) {
    const auto expect = static_cast<char>(((text[2 * i] & 0x0F) << 4) | (text[2 * i + 1] & 0x0F));
    fuzz::Require(out[i] == expect, "decoded byte differs from its pair");
  }
  fuzz::Require(static_cast<size_t>(length) == std::strlen(out.get()), "length is not up to the first NUL");
  return 0;
}
