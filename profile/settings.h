// Settings handed to the caller ready-made: the timeout pair and the namespace map.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr size_t kNamespaceMapSize = 16380;  // the map's work text: 16379 characters and a NUL
inline constexpr size_t kNamespaceKeySize = 32;     // a key as written into the map: 31 characters and a NUL

// The two numbers of the "Timeout" key of "Brontel": each read like atoi (saturating at the 32-bit
// limits instead of overflowing), a negative one taken as -1; the second equals the first when the
// value holds no ','. present is false, and both numbers 0, when the value is absent or empty.
struct TimeoutPair {
  bool present;
  int32_t first;
  int32_t second;
};
TimeoutPair ReadTimeouts();

// first + second * 65536 in 32-bit arithmetic with wrap-around (a sum, not an OR of halves).
int32_t PackTimeouts(int32_t first, int32_t second);

// The "Timeout" of "Brontel" packed as PackTimeouts does, 0 when absent.
int32_t ReadPackedTimeouts();

// The "Namespace" section as key=value pairs joined by ';', cut to fit len bytes; returns the length.
// A key name longer than 31 characters is written cut to 31, with the value of the whole key; a map
// longer than 16379 characters is cut there. A null out or len < 1 writes nothing and returns 0.
int BuildNamespaceMap(char* out, int len);
