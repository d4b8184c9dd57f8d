// Where a server's entry is found: the "Brontel" keys that name servers and the "Servers" section that
// holds the entries. Automatic resolution and the server dialog's list both build keys from here.
#pragma once
#include <cstddef>

inline constexpr char kBrontelSection[] = "Brontel";
inline constexpr char kServersSection[] = "Servers";
inline constexpr char kOneShotKey[] = "MServer..";           // the next resolution's server, then deleted
inline constexpr char kDefaultKey[] = "MServer";             // the server of applications without a key
inline constexpr char kApplicationKeyPrefix[] = "MServer.";  // followed by the application name

// Writes "MServer." followed by application into key (size bytes). False, with key empty, when the
// whole key does not fit: a cut key would name another application, so no key is better than that.
bool BuildApplicationKey(const char* application, char* key, size_t size);
