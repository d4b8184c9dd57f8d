// The application key of a server name: the names themselves are in profile/profile_names.h.
#pragma once
#include <cstddef>

// Writes "MServer." followed by application into key (size bytes). False, with key empty, when the
// whole key does not fit: a cut key would name another application, so no key is better than that.
bool BuildApplicationKey(const char* application, char* key, size_t size);
