// The lock that orders the profile's writers: an open-file-description write lock on a lock file beside
// the profile, ".<name>.lock", that nobody may read. Its mode is the profile's write bits only, its
// owner and group the profile's and its access ACL the profile's with every read permission taken out,
// so only someone who may write the profile can open it, and without a descriptor of the file no lock
// can be held on it. (On the profile itself any reader could hold a read lock, which keeps every write
// lock off.)
//
// The lock file is opened without following a link and without blocking, and used only when it is one
// the writers would have made: a regular file with no other link, whose owner is root or the profile's
// owner (the writer himself where no profile exists yet). Any other (a link, a FIFO, a folder, a hard
// link to someone's file, a file another user holds locked) is never changed: a writer replaces it by a
// fresh file of its own, or fails naming it where the folder does not let him. A valid lock file is
// never removed or replaced (two writers would then lock two files); a writer that has the lock checks
// that the name still gives the file it locked. Nobody waits longer than the wait limit, and a thread
// that gave up on a lock tries it only once more within that time (the writes inside an update that
// gave up do not wait all over again).
#pragma once
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/posix/provider/profile_outcome.h"

namespace platform::provider {

// The lock file of the profile name: ".<name>.lock" in the same folder.
std::string LockFileName(std::string_view name);

// Why the lock file lockName (of this status) is not one the writers made, given the profile's status
// (null where there is no profile yet): kForeignLockFile naming it and its owner, or kNone.
ProfileOutcome RefusalOfLockFile(const struct stat& lock, const struct stat* profile,
                                 const std::string& lockName);

// What a write would meet at the lock file of name, without opening or changing it: kNone where it is
// usable or missing; where it is none the writers made, kReplacesLockFile when this writer would replace
// it, else kForeignLockFile with the errno the replacement would get (both naming it and its owner).
ProfileOutcome InspectLockFile(int folder, std::string_view name, const struct stat* profile);

// Takes the writers' lock of name in the folder: opens the lock file, making it (with the write
// permissions of the profile, open as profile with status; -1 and null where there is none yet) or
// replacing one the writers would not have made, and waits for the lock up to the wait limit. *fd: the
// locked lock file, or -1 with the failure (kLocked when another writer held it past the limit).
ProfileOutcome TakeWritersLock(int folder, std::string_view name, int profile, const struct stat* status,
                               int* fd);

// How long a writer waits for the lock before it fails: kProfileLockWaitMs, shorter in tests.
void SetLockWaitLimit(std::chrono::milliseconds limit);

}  // namespace platform::provider
