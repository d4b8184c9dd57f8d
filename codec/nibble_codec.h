// The reversible two-characters-per-byte text encoding: each four-bit half of a byte, high half first,
// becomes the character 0x30 + value, '0' to '?' (not hexadecimal digits).
#pragma once

// Encodes text into out (twice its length plus 1 bytes) and returns the encoded length. out may be
// the very buffer that holds text, if it is large enough. Null text or out: returns 0, writes nothing.
int EncodeNibbles(const char* text, char* out) noexcept;

// Decodes pairs of characters (only their low four bits count; an unpaired last one is ignored) into
// out (half the length plus 1 bytes), writes every decoded byte and a NUL, and returns the length up to
// the first NUL. out may be the buffer that holds text. Null text or out: returns 0, writes nothing.
int DecodeNibbles(const char* text, char* out) noexcept;
