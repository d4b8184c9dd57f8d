// The timeout pair and the namespace map, read through the value reader and the key listing.
#include "profile/settings.h"

#include <cstring>

#include "base/text_copy.h"
#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "profile/string_list.h"
#include "profile/text_routines.h"

namespace {

constexpr uint32_t kMovableZeroed = platform::kGmemMoveable | platform::kGmemZeroInit;

// atoi's reading (blanks, a sign, digits up to the first other character, 0 when none), saturating
// at the 32-bit limits where atoi's overflow would be undefined.
int32_t ParseNumber(const char* text) {
  while (IsSpaceByte(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t magnitude = 0;
  constexpr int64_t kCeiling = int64_t{INT32_MAX} + 1;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = magnitude * 10 + (*text - '0');
    if (magnitude > kCeiling) magnitude = kCeiling;
  }
  int64_t value = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

// Appends text at used within the work text; returns the new length.
size_t AppendAt(char* work, size_t used, const char* text) {
  return used + CopyText(work + used, kNamespaceMapSize - used, text);
}

}  // namespace

TimeoutPair ReadTimeouts() {
  char value[kValueSize];
  if (ReadProfileValue(kBrontelSection, kTimeoutKey, 0, value, kValueSize) == 0) return {false, 0, 0};
  int32_t first = ParseNumber(value);
  const char* comma = std::strchr(value, ',');
  int32_t second = comma != nullptr ? ParseNumber(comma + 1) : first;
  return {true, first < 0 ? -1 : first, second < 0 ? -1 : second};
}

int32_t PackTimeouts(int32_t first, int32_t second) {
  return static_cast<int32_t>(static_cast<uint32_t>(first) + static_cast<uint32_t>(second) * 65536u);
}

int32_t ReadPackedTimeouts() {
  TimeoutPair pair = ReadTimeouts();
  return pair.present ? PackTimeouts(pair.first, pair.second) : 0;
}

int BuildNamespaceMap(char* out, int len) {
  if (out == nullptr || len < 1) return 0;
  platform::MemHandle block = platform::GlobalAlloc(kMovableZeroed, kNamespaceMapSize);
  auto* work = static_cast<char*>(platform::GlobalLock(block));
  if (work == nullptr) {
    platform::GlobalFree(block);
    out[0] = '\0';
    return 0;
  }
  StringList keys = ListSectionKeys(kNamespaceSection);
  int32_t count = GetStringListCount(keys);
  size_t used = 0;
  for (int32_t i = 0; i < count; ++i) {
    char key[kNamespaceKeySize];
    char value[kValueSize];
    // The value is read under the whole name; only the name written into the map is cut.
    ReadProfileValue(kNamespaceSection, StringListItemText(keys, i).text(), 0, value, kValueSize);
    GetStringListText(key, static_cast<int>(sizeof key), keys, i);
    if (i > 0) used = AppendAt(work, used, ";");
    used = AppendAt(work, used, key);
    used = AppendAt(work, used, "=");
    used = AppendAt(work, used, value);
  }
  FreeStringList(keys);
  auto result = static_cast<int>(CopyText(out, static_cast<size_t>(len), work));
  platform::GlobalUnlock(block);
  platform::GlobalFree(block);
  return result;
}
