// The one bounded copy of the library: every text that goes into a fixed buffer goes through here.
#pragma once
#include <cstddef>

// Copies at most size - 1 bytes of src into dst and always terminates it (when size > 0).
// A null src copies the empty text. Returns the number of bytes copied, terminator not counted.
size_t CopyText(char* dst, size_t size, const char* src);

// Copies at most n bytes of src (fewer if src ends first), within the same bound as CopyText.
size_t CopyTextN(char* dst, size_t size, const char* src, size_t n);

// Appends src to the text already in dst, keeping the whole within size bytes, terminator included.
// Returns the length of the text now in dst.
size_t AppendText(char* dst, size_t size, const char* src);

// CopyText and AppendText for an array whose size the compiler knows.
template <size_t N>
size_t CopyText(char (&dst)[N], const char* src) {
  return CopyText(dst, N, src);
}
template <size_t N>
size_t AppendText(char (&dst)[N], const char* src) {
  return AppendText(dst, N, src);
}
