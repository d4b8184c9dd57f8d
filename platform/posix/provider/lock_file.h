// The file that the writers' lock is held on (see writer_lock.h): made once, beside the profile, so
// that only the profile's writers can open it, and never removed.
#pragma once
#include <sys/stat.h>

#include <string>

#include "platform/posix/provider/profile_outcome.h"

namespace platform::provider {

// Opens the lock file lockName in the folder for writing, making it first when there is none: then
// with the write permissions of the profile (open as profile, status its fstat; -1 and null where
// there is no profile yet) and none to read. A lock file someone else made readable is used as it is,
// its read bits taken away where this writer may. *fd: the open lock file, or -1 with the failure.
ProfileOutcome OpenLockFile(int folder, const std::string& lockName, int profile, const struct stat* status,
                            int* fd);

}  // namespace platform::provider
