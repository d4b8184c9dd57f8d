// Automatic resolution: settling an application's server from the profile file alone.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr size_t kConnectSize = 52;   // GetLoginInfo's connect string: 51 characters and a NUL
inline constexpr size_t kUsernameSize = 64;
inline constexpr size_t kPasswordSize = 16;

// 1 when the profile names exactly one server for application (outputs written as far as the entry
// allows), 2 when it does not. connect is kConnectSize bytes, username and password as above.
int ResolveLoginFromProfile(const char* application, const char* file, uint32_t* signature, char* connect,
                            char* username, char* password);
