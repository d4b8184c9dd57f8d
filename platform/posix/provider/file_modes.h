// The permission bits the provider reads and gives: of a profile, its temporary and its lock file.
#pragma once
#include <sys/stat.h>

namespace platform::provider {

constexpr mode_t kModeBits = 07777;  // permissions with set-id and sticky bits: what a copy keeps
constexpr mode_t kReadBits = S_IRUSR | S_IRGRP | S_IROTH;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

}  // namespace platform::provider
