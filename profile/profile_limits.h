// Buffer sizes of profile access, shared by every reader of the profile file.
#pragma once
#include <cstddef>

inline constexpr size_t kValueSize = 256;     // a value read from the profile: 255 characters and a NUL
inline constexpr size_t kPathSize = 260;      // the platform's path limit (MAX_PATH)
inline constexpr size_t kKeyListSize = 4096;  // a section's key names, each with its NUL, and one more NUL
