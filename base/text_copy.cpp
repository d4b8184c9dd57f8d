// Bounded copy and append into fixed buffers.
#include "base/text_copy.h"

#include <cstring>

size_t CopyTextN(char* dst, size_t size, const char* src, size_t n) {
  if (dst == nullptr || size == 0) return 0;
  size_t len = 0;
  if (src != nullptr) {
    while (len < n && len + 1 < size && src[len] != '\0') ++len;
    std::memmove(dst, src, len);
  }
  dst[len] = '\0';
  return len;
}

size_t CopyText(char* dst, size_t size, const char* src) {
  return CopyTextN(dst, size, src, static_cast<size_t>(-1));
}

size_t AppendText(char* dst, size_t size, const char* src) {
  if (dst == nullptr || size == 0) return 0;
  size_t used = strnlen(dst, size);
  if (used == size) {  // not terminated within the buffer: terminate at its last byte
    dst[size - 1] = '\0';
    return size - 1;
  }
  return used + CopyText(dst + used, size - used, src);
}
