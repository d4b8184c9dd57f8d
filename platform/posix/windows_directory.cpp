// The Linux counterpart of the Windows directory, where the profile file lies when KORVAINI is unset.
#include "base/text_copy.h"
#include "platform/platform.h"

namespace platform {

const char kPathSeparator = '/';

uint32_t GetWindowsDirectoryA(char* out, uint32_t size) {
  static const char kDirectory[] = "/etc";
  if (size < sizeof kDirectory) return sizeof kDirectory;  // as Win32: the size needed
  return static_cast<uint32_t>(CopyText(out, size, kDirectory));
}

}  // namespace platform
