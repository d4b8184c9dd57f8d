// The 32-bit text hash and the six-character encoded password made from it.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr size_t kPasswordCodeSize = 7;  // six base-37 digits and a NUL

// The hash of a NUL-terminated text, bytes taken as unsigned; 0 for the empty text.
uint32_t HashText(const char* text);

// Writes the six-character code of text (null reads as the empty text) and its NUL: 7 bytes.
void EncodePassword(const char* text, char* code);
