// The application key of a name, whole or not at all.
#include "entry/server_keys.h"

#include <cstring>

#include "base/text_copy.h"
#include "profile/profile_names.h"
#include "profile/text_routines.h"

bool BuildApplicationKey(const char* application, char* key, size_t size) {
  if (size == 0) return false;
  key[0] = '\0';
  // The key needs room for the whole prefix, the whole name and the NUL, so a total length equal
  // to size is refused as well; key stays empty.
  if (kApplicationKeyPrefixLength + std::strlen(application) >= size) return false;
  CopyText(key, size, kApplicationKeyPrefix);
  AppendText(key, size, application);
  return true;
}

const char* ApplicationOfKey(const char* key) {
  // The one-shot key also begins with the prefix, so it is excluded by name before the prefix is
  // compared.
  if (std::strlen(key) < kApplicationKeyPrefixLength || SameTextIgnoringCase(key, kOneShotKey))
    return nullptr;
  // The zeroed array leaves the copied prefix NUL-terminated for the case-blind comparison.
  char head[kApplicationKeyPrefixLength + 1] = {};
  std::memcpy(head, key, kApplicationKeyPrefixLength);
  return SameTextIgnoringCase(head, kApplicationKeyPrefix) ? key + kApplicationKeyPrefixLength : nullptr;
}
