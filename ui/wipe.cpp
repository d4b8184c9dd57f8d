// Writes through a volatile pointer: a plain memset of a buffer that dies next is often removed.
#include "ui/wipe.h"

void WipeBuffer(void* buffer, size_t size) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(buffer);
  for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}
