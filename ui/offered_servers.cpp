// Building the server dialog's list: the application key's names, else every server; reversed.
#include "ui/offered_servers.h"

#include <cstring>

#include "base/text_copy.h"
#include "entry/server_keys.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "profile/text_routines.h"

namespace {

// The names of a ','-separated value in order, each trimmed and kept even when empty; the walk ends
// when nothing follows a ',', so a trailing ',' adds no empty name.
StringList SplitServerNames(const char* value) {
  StringList list = ResizeStringList(nullptr, 0);
  const char* piece = value;
  for (;;) {
    const char* comma = std::strchr(piece, ',');
    const size_t length = comma != nullptr ? static_cast<size_t>(comma - piece) : std::strlen(piece);
    char name[kValueSize];
    CopyTextN(name, sizeof(name), piece, length);
    TrimText(name);
    list = SetStringListItem(list, GetStringListCount(list), name);
    if (comma == nullptr || comma[1] == '\0') break;
    piece = comma + 1;
  }
  return list;
}

}  // namespace

StringList ListOfferedServers(const char* application) {
  char key[kServerKeySize];
  char value[kValueSize];
  value[0] = '\0';
  if (application != nullptr && BuildApplicationKey(application, key, sizeof(key))) {
    ReadProfileValue(kBrontelSection, key, 0, value, static_cast<int>(sizeof(value)));
  }
  StringList list = value[0] != '\0' ? SplitServerNames(value) : ListServerNames();
  ReverseStringList(list);
  return list;
}
