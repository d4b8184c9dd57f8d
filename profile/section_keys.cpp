// Key listing of a profile section into a StringList, and the distinct server names.
#include "profile/section_keys.h"

#include <cstring>

#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"

namespace {

constexpr uint32_t kMovableZeroed = platform::kGmemMoveable | platform::kGmemZeroInit;
// The listing's work block: what the platform may fill, and two NULs more that it never touches, so
// the walk over the names ends inside the block whatever the platform wrote.
constexpr size_t kKeyListBlockSize = kKeyListSize + 2;

StringList ListFromNames(const char* names) {
  int count = CountStrings(names);
  if (count <= 0) return nullptr;  // a listing that opens with an empty name lists nothing
  StringList list = ResizeStringList(nullptr, count);
  const char* name = names;
  for (int i = 0; i < count; ++i) {
    SetStringListItem(list, i, name);
    name += std::strlen(name) + 1;
  }
  return list;
}

}  // namespace

int CountStrings(const char* sequence) {
  if (sequence == nullptr) return 0;
  int count = 0;
  for (const char* text = sequence; *text != '\0'; text += std::strlen(text) + 1) ++count;
  return count;
}

StringList ListSectionKeys(const char* section) {
  platform::MemHandle block = platform::GlobalAlloc(kMovableZeroed, kKeyListBlockSize);
  auto* names = static_cast<char*>(platform::GlobalLock(block));
  StringList list = nullptr;
  if (names != nullptr) {
    auto listed = static_cast<int32_t>(
        platform::GetPrivateProfileStringA(section, nullptr, "", names, kKeyListSize, GetProfilePath()));
    if (listed > 0) list = ListFromNames(names);
    platform::GlobalUnlock(block);
  }
  platform::GlobalFree(block);
  return list;
}

StringList ListServerNames() {
  StringList keys = ListSectionKeys(kServersSection);
  StringList servers = nullptr;
  int32_t count = GetStringListCount(keys);
  for (int32_t i = 0; i < count; ++i) {
    // The name is added where it lies, not through a 256-byte copy, so a long name stays whole.
    servers = AddUniqueString(servers, StringListItemText(keys, i).text());
  }
  FreeStringList(keys);
  return servers;
}
