// The servers the server dialog offers an application, in the order it offers them. The dialog and
// the admin tool both take the list from here, so the order is defined once.
#pragma once

#include "profile/string_list.h"

// The names that the application key ("MServer." + application) lists, split at ',' and each trimmed
// (empty names kept), or, when that key gives nothing, every distinct server of "Servers"; then
// reversed, so the last listed (or most recently chosen) comes first. Null when there is nothing to
// offer. The caller frees the list. application is taken as given; a null application, or a name too
// long for any key (over 251 characters), has no application key.
StringList ListOfferedServers(const char* application);
