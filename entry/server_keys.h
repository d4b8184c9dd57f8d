// The application key of a server name: the names themselves are in profile/profile_names.h.
#pragma once
#include <cstddef>

// Writes "MServer." followed by application into key (size bytes). False, with key empty, when the
// whole key does not fit: a cut key would name another application, so no key is better than that.
bool BuildApplicationKey(const char* application, char* key, size_t size);

// The application whose key key is ("MServer." and the name, letter case ignored in the prefix), or
// null when key is none: the default key "MServer" and the one-shot key "MServer.." are not.
const char* ApplicationOfKey(const char* key);
