// Key listing of a profile section into a StringList, and the distinct server names.
#include "profile/section_keys.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_path.h"
#include "profile/text_routines.h"

namespace {

constexpr uint32_t kMovableZeroed = platform::kGmemMoveable | platform::kGmemZeroInit;
// Calls take(name) for each name of a listing of listed characters, each up to its NUL. The names end
// at the count the platform returns or, for the library's own walks, at an empty name (a "=value"
// line), whichever comes first: the listing is a list of texts ended by an empty one, so the keys behind
// such a line are not listed, on Windows as here. When the listing was cut, its last name may be cut
// too: it is left out, since a cut name would name another key.
template <typename Take>
void ForEachListedName(const char* names, size_t listed, bool cut, EmptyName empty, Take take) {
  for (size_t at = 0; at < listed;) {
    const auto* nul = static_cast<const char*>(std::memchr(names + at, '\0', listed - at));
    if (nul == nullptr) return;  // a name whose NUL lies past the count was cut
    const size_t next = static_cast<size_t>(nul - names) + 1;
    if (next - at == 1 && empty == EmptyName::kEndsTheList) return;
    if (next - at > 1 && !(cut && next >= listed)) take(names + at);
    at = next;
  }
}

// The list is made at its full count first, so that a long listing costs no reallocation per name.
StringList ListFromNames(const char* names, size_t listed, bool cut, EmptyName empty) {
  int32_t count = 0;
  ForEachListedName(names, listed, cut, empty, [&count](const char*) { ++count; });
  StringList list = ResizeStringList(nullptr, count);
  int32_t index = 0;
  ForEachListedName(names, listed, cut, empty,
                    [&](const char* name) { SetStringListItem(list, index++, name); });
  return list;
}

// One answer of the platform in the block's size bytes; the names are read up to the count it returns,
// never up to a closing NUL (Wine ends a cut listing with one NUL only).
int32_t ListKeysInto(platform::MemHandle block, size_t size, const char* section) {
  auto* names = static_cast<char*>(platform::GlobalLock(block));
  if (names == nullptr) return 0;
  std::memset(names, 0, size);  // no byte of an earlier answer survives
  const auto listed = static_cast<int32_t>(platform::GetPrivateProfileStringA(
      section, nullptr, "", names, static_cast<uint32_t>(size), GetProfilePath()));
  platform::GlobalUnlock(block);
  return listed;
}

}  // namespace

// Read with two different defaults, a key that is there gives the same text twice, an absent one each
// default. The key is read from a copy: Windows' A functions may fault on a read-only empty name.
bool SectionHoldsKey(const char* section, const char* key) {
  std::string name(key);
  const char* defaults[2] = {"\x01", "\x02"};
  char value[2][4];
  for (int i = 0; i < 2; ++i) {
    platform::GetPrivateProfileStringA(section, name.data(), defaults[i], value[i], sizeof value[i],
                                       GetProfilePath());
  }
  return std::strcmp(value[0], value[1]) == 0;
}

int CountStrings(const char* sequence) {
  if (sequence == nullptr) return 0;
  int count = 0;
  for (const char* text = sequence; *text != '\0'; text += std::strlen(text) + 1) ++count;
  return count;
}

// The work block grows while the platform's answer says the listing was cut: it then returns its
// size - 2 (an exact fit reads the same, so it is asked again too). Growth stops at kKeyListLimit or
// when memory is refused; the names listed by then count, the cut last one left out. A section whose
// first name is empty gives a list of none (count 0), a missing or empty section none at all.
StringList ListSectionKeys(const char* section, EmptyName empty) {
  size_t size = kKeyListSize;
  platform::MemHandle block = platform::GlobalAlloc(kMovableZeroed, size);
  if (block == nullptr) return nullptr;
  int32_t listed = 0;
  bool cut = false;
  for (;;) {
    listed = ListKeysInto(block, size, section);
    cut = listed == static_cast<int32_t>(size - 2);
    if (!cut || size * 2 > kKeyListLimit ||
        platform::GlobalReAlloc(block, size * 2, kMovableZeroed) == nullptr)
      break;
    size *= 2;
  }
  // A section whose first name is empty lists no names, but it is not empty: a list of none.
  // (Wine answers such a listing as an empty one, 0 and no names: the key of empty name tells them apart.)
  StringList list = listed <= 0 && SectionHoldsKey(section, "") ? ResizeStringList(nullptr, 0) : nullptr;
  if (listed > 0) {
    if (const auto* names = static_cast<const char*>(platform::GlobalLock(block))) {
      list = ListFromNames(names, static_cast<size_t>(listed), cut, empty);
      platform::GlobalUnlock(block);
    }
  }
  platform::GlobalFree(block);
  return list;
}

StringList ListServerNames() {
  StringList keys = ListSectionKeys(kServersSection);
  const int32_t count = GetStringListCount(keys);
  // Names are told apart by their folded text, so a section of many servers costs one pass, and the
  // list is made at its full count. A name is taken where it lies, so a long name stays whole.
  std::unordered_set<std::string> seen;
  std::vector<int32_t> distinct;
  for (int32_t i = 0; i < count; ++i)
    if (seen.insert(FoldedText(StringListItemText(keys, i).text())).second) distinct.push_back(i);
  StringList servers =
      distinct.empty() ? nullptr : ResizeStringList(nullptr, static_cast<int32_t>(distinct.size()));
  for (size_t at = 0; at < distinct.size(); ++at)
    SetStringListItem(servers, static_cast<int32_t>(at), StringListItemText(keys, distinct[at]).text());
  FreeStringList(keys);
  return servers;
}
