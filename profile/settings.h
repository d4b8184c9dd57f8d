// Settings handed to the caller ready-made: the timeout pair and the namespace map.
#pragma once
#include <cstdint>

// The "Timeout" of "Brontel" packed as first + second * 65536 (wrapping), 0 when absent.
int32_t ReadTimeoutPair();

// The "Namespace" section as key=value pairs joined by ';', cut to fit len bytes; returns the length.
int BuildNamespaceMap(char* out, int len);
