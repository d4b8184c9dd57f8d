// The names the library looks for in the profile file: its sections, the keys it reads in them, and
// how an application's own server key is spelled. Every reader and writer takes them from here.
#pragma once
#include <cstddef>

inline constexpr char kBrontelSection[] = "Brontel";      // the library's settings and server keys
inline constexpr char kServersSection[] = "Servers";      // one connection entry per server name
inline constexpr char kNamespaceSection[] = "Namespace";  // key=value pairs handed over whole

inline constexpr char kOneShotKey[] = "MServer..";           // the next resolution's server, then deleted
inline constexpr char kDefaultKey[] = "MServer";             // the server of applications without a key
inline constexpr char kApplicationKeyPrefix[] = "MServer.";  // followed by the application name
inline constexpr size_t kApplicationKeyPrefixLength = sizeof kApplicationKeyPrefix - 1;
// A server key name as the library builds or keeps it: up to 259 characters and a NUL.
inline constexpr size_t kServerKeySize = 260;

inline constexpr char kTimeoutKey[] = "Timeout";    // "first,second" timeouts
inline constexpr char kReadonlyKey[] = "Readonly";  // nonzero: the server dialog offers no editing
