// Buffer sizes of profile access, shared by every reader of the profile file.
#pragma once
#include <cstddef>

inline constexpr size_t kValueSize = 256;  // a value read from the profile: 255 characters and a NUL
inline constexpr size_t kPathSize = 260;   // the platform's path limit (MAX_PATH)
// A section's key names, each with its NUL, and one more NUL: the first size asked for; the listing
// is asked again with twice the room while the answer says it was cut, up to kKeyListLimit.
inline constexpr size_t kKeyListSize = 4096;
inline constexpr size_t kKeyListLimit = size_t{64} << 20;  // 64 MiB: the largest profile read on Linux
