// The lock that orders the profile's writers: an open-file-description write lock on the profile file
// itself. A write lock needs a descriptor open for writing, so only someone who may write the file can
// hold it: a reader cannot stop the writers, as any reader of the folder could with a lock on the
// folder. Every write renames a new file over the old one, so the lock travels with the file: the
// holder locks its replacement before the rename and lets the old file go after it, and a waiter that
// gets the lock of a file the name no longer gives lets it go and tries the new one. Nobody waits
// longer than the wait limit, and a thread that gave up on a file tries it only once more within that
// time (the writes inside an update that gave up do not wait all over again).
#pragma once
#include <sys/stat.h>

#include <chrono>

#include "platform/posix/provider/profile_failures.h"

namespace platform::provider {

enum class LockOutcome {
  kHeld,
  kMissing,  // no file of that name: nothing to lock (a new file is made without replacing any)
  kFailed,   // Failure() tells why: kLocked when another writer held it past the wait limit
};

// Locks the file name in the open folder. A lock that this thread already holds on the same file (an
// update around several writes) is shared, not taken again: an open-file-description lock of the
// thread's own would wait for itself. Create and destroy on one thread.
class WriterLock {
 public:
  WriterLock(int folder, const char* name);
  ~WriterLock();
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  LockOutcome Outcome() const { return outcome_; }
  const ProfileFailure& Failure() const { return failure_; }
  // The locked file, open for reading and writing; -1 unless held.
  int File() const { return held_ != nullptr ? held_->fd : -1; }
  // The holder renamed its replacement (fd, locked with LockNewFile; status its fstat) over the file:
  // that one is held from now on, and the old one is let go.
  void Adopt(int fd, const struct stat& status);

 private:
  struct Held {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
  };
  Held own_;
  Held* held_ = nullptr;  // own_, or the thread's outer lock of the same file
  bool outer_ = false;    // own_ is the thread's outer lock, which inner ones share
  LockOutcome outcome_ = LockOutcome::kFailed;
  ProfileFailure failure_;
};

// Takes the write lock on a replacement file that is not yet renamed in.
ProfileFailure LockNewFile(int fd);

// How long a writer waits for the lock before it fails: kProfileLockWaitMs, shorter in tests.
void SetLockWaitLimit(std::chrono::milliseconds limit);

}  // namespace platform::provider
