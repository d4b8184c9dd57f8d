// The lock that orders the profile's writers: an open-file-description write lock on a lock file
// beside the profile, ".<name>.lock", that nobody may read. Its mode is the profile's write bits only,
// its owner and group the profile's (where the writer may give them) and its access ACL the profile's
// with every read permission taken out, so only someone who may write the profile can open it, and
// without a descriptor of the file no lock can be held on it. On the profile itself any reader could
// hold a read lock, which keeps every write lock off. The lock file is never removed or replaced (two
// writers would then lock two files), so the lock a writer takes stays on the file the name gives,
// whether the profile exists yet or not. A write that is refused anyway (a read-only profile, a FIFO,
// an unwritable folder) fails before any lock file is made. Nobody waits longer than the wait limit,
// and a thread that gave up on a lock tries it only once more within that time (the writes inside an
// update that gave up do not wait all over again).
#pragma once
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <string_view>

#include "platform/posix/provider/profile_outcome.h"
#include "platform/posix/provider/profile_source.h"

namespace platform::provider {

enum class LockOutcome {
  kHeld,
  kMissing,  // no profile of that name (a new file is made without replacing any)
  kFailed,   // Failure() tells why: kLocked when another writer held it past the wait limit
};

// What to do where no profile exists: lock all the same (a write that will make it), or not (an update
// around a read, which has nothing to guard and should leave no lock file behind).
enum class WhenMissing { kLock, kLeave };

// The lock file of the profile name: ".<name>.lock" in the same folder.
std::string LockFileName(std::string_view name);

// Why an existing profile may not be rewritten; kNone when it may. A file without any write permission
// bit is read-only for everyone, root included, as an administrator's read-only profile is on Windows.
// A file with other hard links is refused: the rename would cut it off from its other names, which keep
// the old text, and writing it in place would give up atomicity.
ProfileOutcome RefusalOf(const struct stat& file);

// Follows a link at path to the file a write replaces, and opens that file's folder: *folder, or -1
// with why not (a link to nothing, no such folder).
ProfileOutcome OpenProfileFolder(ProfilePath* path, int* folder);

// Why a folder takes no write at all: none of its write permission bits is set (root too is refused).
ProfileOutcome CheckFolderTakesWrites(int folder);

// Opens the profile name in the folder for writing, as a write needs it: *fd the file and *status its
// fstat, or -1 where there is none; the failure when the write is refused (a FIFO or folder by that
// name, a file the writer may not write or that nobody may, one with other hard links).
ProfileOutcome OpenProfileForWrite(int folder, const char* name, int* fd, struct stat* status);

// Locks the profile name in the open folder. A lock that this thread already holds on the same lock
// file (an update around several writes) is shared, not taken again: an open-file-description lock of
// the thread's own would wait for itself. Create and destroy on one thread.
class WriterLock {
 public:
  WriterLock(int folder, const char* name, WhenMissing missing);
  ~WriterLock();
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  LockOutcome Outcome() const { return outcome_; }
  const ProfileOutcome& Failure() const { return failure_; }
  // The profile, open for reading and writing; -1 unless held on an existing profile.
  int File() const { return held_ != nullptr ? held_->file : -1; }
  // The holder renamed its replacement (fd, open for reading and writing) over the profile: that is
  // the profile from now on, for this write and the ones that share the lock.
  void Adopt(int fd);

 private:
  struct Held {
    int lock = -1;  // the lock file, whose description holds the lock
    int file = -1;  // the profile
    dev_t device = 0;
    ino_t inode = 0;  // of the lock file
  };
  Held own_;
  Held* held_ = nullptr;  // own_, or the thread's outer lock of the same file
  bool outer_ = false;    // own_ is the thread's outer lock, which inner ones share
  LockOutcome outcome_ = LockOutcome::kFailed;
  ProfileOutcome failure_;
};

// How long a writer waits for the lock before it fails: kProfileLockWaitMs, shorter in tests.
void SetLockWaitLimit(std::chrono::milliseconds limit);

}  // namespace platform::provider
