// The reversible two-characters-per-byte text encoding ('0' to '?').
#pragma once

// Encodes text into out (twice its length plus 1 bytes). Null text: returns 0, writes nothing.
int EncodeNibbles(const char* text, char* out);

// Decodes text into out (half its length plus 1 bytes); returns the length up to the first NUL.
// Null text: returns 0, writes nothing.
int DecodeNibbles(const char* text, char* out);
