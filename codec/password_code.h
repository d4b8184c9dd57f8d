// The 32-bit text hash and the six-character encoded password made from it. Encoded passwords leave
// the library and are never decoded, so every step of the hash fixes values that callers keep.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr size_t kPasswordCodeDigits = 6;                      // base-37 digits hold any hash
inline constexpr size_t kPasswordCodeSize = kPasswordCodeDigits + 1;  // six digits and a NUL

// The hash of a NUL-terminated text, bytes taken as unsigned; 0 for the empty or null text. The text
// is not changed: the hash works on a private copy of its n + 1 bytes. Only when no memory at all can
// be had for that copy does the hash read as 0, the hash of the empty text.
uint32_t HashText(const char* text) noexcept;

// Writes the six base-37 digits of hash, least significant first, and a NUL: kPasswordCodeSize bytes.
void EncodeHash(uint32_t hash, char* code) noexcept;

// Writes the six-character code of text (null reads as the empty text) and its NUL into code: exactly
// kPasswordCodeSize bytes. A null code writes nothing.
void EncodePassword(const char* text, char* code) noexcept;
