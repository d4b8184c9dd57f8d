// Placeholder until the profile provider lands: reads nothing, writes nothing.
#include "platform/platform.h"

#include "base/text_copy.h"

namespace platform {

uint32_t GetPrivateProfileStringA(const char*, const char* key, const char* def, char* out, uint32_t size,
                                  const char*) {
  if (out == nullptr || size == 0) return 0;
  if (key == nullptr) {
    if (size >= 2) out[0] = out[1] = '\0';
    return 0;
  }
  return static_cast<uint32_t>(CopyText(out, size, def));
}

uint32_t GetPrivateProfileIntA(const char*, const char*, int32_t def, const char*) {
  return static_cast<uint32_t>(def);
}

bool WritePrivateProfileStringA(const char*, const char*, const char*, const char*) { return false; }

}  // namespace platform
