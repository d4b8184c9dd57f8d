// The locale order and the candidate file names of the localized resource modules.
#include "ui/resource_locale.h"

#include <cstring>

#include "base/text_copy.h"

namespace {
constexpr uint32_t kPrimaryLanguageMask = 0x3FF;  // a locale's low 10 bits: its primary language
}

LocaleSequence BuildLocaleSequence(uint32_t userLocale) {
  // Three locales in order: the user default alone, then the user default combined with
  // userLocale's primary language, then neutral.
  return {{kLocaleUserDefault, (userLocale & kPrimaryLanguageMask) | kLocaleUserDefault, kLocaleNeutral}};
}

// Cuts path after its last backslash, so "dir\mod.dll" becomes "dir\". A path with no backslash
// becomes empty.
void KeepDirectory(char* path) {
  char* lastSeparator = std::strrchr(path, '\\');
  if (lastSeparator == nullptr) {
    path[0] = '\0';
  } else {
    lastSeparator[1] = '\0';
  }
}

// Only the first "%s" takes abbreviation. Without one the whole pattern is used and abbreviation
// is ignored. For "d\", "r%s.dll" and "en", needed is 2 + 1 + 2 + 4 = 9, so size must be at least
// 10 to give "d\ren.dll".
bool ComposeCandidateName(const char* directory, const char* pattern, const char* abbreviation, char* out,
                          size_t size) {
  const char* placeholder = std::strstr(pattern, "%s");
  const size_t head =
      placeholder != nullptr ? static_cast<size_t>(placeholder - pattern) : std::strlen(pattern);
  const char* tail = placeholder != nullptr ? placeholder + 2 : "";
  const size_t needed = std::strlen(directory) + head +
                        (placeholder != nullptr ? std::strlen(abbreviation) : 0) + std::strlen(tail);
  if (size == 0) return false;
  // The length is checked before writing, so out holds either the whole name or an empty text,
  // never a truncated one. A size of 0 writes nothing.
  if (needed >= size) {
    out[0] = '\0';
    return false;
  }
  CopyText(out, size, directory);
  const size_t length = std::strlen(out);
  CopyTextN(out + length, size - length, pattern, head);
  if (placeholder != nullptr) AppendText(out, size, abbreviation);
  AppendText(out, size, tail);
  return true;
}
