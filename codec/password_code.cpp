// The text hash over a private, changed copy of the text, and its base-37 encoding.
#include "codec/password_code.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint32_t kLow27Bits = 0x07FFFFFF;  // keeps every product below 2^32: 0x07FFFFFF * 11 fits
constexpr uint32_t kMixFactor = 11;
constexpr uint32_t kCodeBase = 37;
constexpr char kDigitAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";  // digit value = index
static_assert(sizeof kDigitAlphabet - 1 == kCodeBase);

// Each step writes its byte b to position b mod (i + 1) without swapping, so later steps read bytes
// that earlier ones moved: the copy is part of the hash, not a convenience.
uint32_t HashCopy(unsigned char* copy, size_t n) {
  uint32_t h = 0;
  for (size_t i = 0; i < n; ++i) h += copy[i];
  for (size_t i = n; i-- > 0;) {
    const unsigned char b = copy[i];
    const size_t j = b <= i ? b : b % (i + 1);  // no division where b is already below i + 1
    const unsigned char old = copy[j];
    copy[j] = b;
    h = ((h & kLow27Bits) * kMixFactor) ^ old;
  }
  return h;
}

}  // namespace

uint32_t HashText(const char* text) noexcept {
  if (text == nullptr) return 0;
  const size_t n = std::strlen(text);
  std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[n + 1]);
  if (copy == nullptr) return 0;  // no memory at all: the hash of the empty text
  std::memcpy(copy.get(), text, n + 1);
  return HashCopy(copy.get(), n);
}

void EncodeHash(uint32_t hash, char* code) noexcept {
  uint32_t h = hash;
  for (size_t k = 0; k < kPasswordCodeDigits; ++k) {  // least significant digit first
    code[k] = kDigitAlphabet[h % kCodeBase];
    h /= kCodeBase;
  }
  code[kPasswordCodeDigits] = '\0';
}

void EncodePassword(const char* text, char* code) noexcept {
  if (code == nullptr) return;
  EncodeHash(HashText(text), code);
}
