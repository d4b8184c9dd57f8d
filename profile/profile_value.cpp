// The value reader every part of the library reads the profile file through, and the writer that moves
// a key to the end of its section.
#include "profile/profile_value.h"

#include <cstring>

#include "base/text_copy.h"
#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_path.h"
#include "profile/text_routines.h"

int ReadProfileValue(const char* section, const char* key, int keepComment, char* dest, int len) {
  if (dest == nullptr || len < 1) return 0;
  char work[kValueSize];
  auto read = static_cast<int32_t>(
      platform::GetPrivateProfileStringA(section, key, "", work, kValueSize, GetProfilePath()));
  if (read <= 0) {
    dest[0] = '\0';
    return 0;
  }
  work[kValueSize - 1] = '\0';
  if (keepComment == 0) SplitComment(work);
  TrimText(work);
  auto size = static_cast<size_t>(len);
  size_t copied = CopyText(dest, size, work);
  // The whole destination is cleared past the text: callers may rely on it.
  std::memset(dest + copied, 0, size - copied);
  return static_cast<int>(copied);
}

bool MoveProfileValueLast(const char* section, const char* key, const char* value, const char* file) {
  if (key == nullptr || key[0] == '\0') return true;
  return platform::MoveProfileKeyLast(section, key, value, file);
}
