// The profile opened for writing, as one object: its folder opened once and the file resolved in it
// (write_target.h), the refusals, the writers' lock (lock_file.h), the text read, and its replacement
// by a file that keeps its owner, group, mode and attributes (file_replace.h). Each step is a function
// of its own, so that ProbeProfileWrite can take the same ones without the lock.
//
// Only the profile's owner and root rewrite it: a rename can keep the owner and group only for them,
// and a rewrite in place would let readers, who take no lock, see half a file. Anyone else is refused
// (kNotOwner) before any file is made, and reads go on as before.
#pragma once
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/posix/provider/profile_outcome.h"
#include "platform/posix/provider/write_target.h"

namespace platform::provider {

// What to do where no profile exists: lock all the same (a write that will make it), or not (an update
// around a read, which has nothing to guard and should leave no lock file behind).
enum class WhenMissing { kLock, kLeave };

// Why a folder takes no write at all: none of its write permission bits is set (root too is refused).
ProfileOutcome CheckFolderTakesWrites(int folder);

// Why an existing profile of this status may not be rewritten by this writer; kNone when it may. A file
// without any write permission bit is read-only for everyone, root included, as an administrator's
// read-only profile is on Windows. A file with other hard links is refused: the rename would cut it off
// from its other names, which keep the old text. A file of another owner is refused to all but root.
ProfileOutcome CheckFileTakesWrites(const struct stat& file);

// Opens the profile name in the folder for writing: *fd the file and *status its fstat, or -1 where
// there is none; the failure when the write is refused (a FIFO or folder by that name, a file the writer
// may not write or that nobody may, one with other hard links, one of another owner).
ProfileOutcome OpenProfileForWrite(int folder, const char* name, int* fd, struct stat* status);

// Resolves and opens the profile file for writing and takes the writers' lock. A lock that this thread
// already holds on the same lock file (an update around several writes) is shared, not taken again: an
// open-file-description lock of the thread's own would wait for itself. Create and destroy on one
// thread.
class LockedProfile {
 public:
  LockedProfile(const char* file, WhenMissing missing);
  ~LockedProfile();
  LockedProfile(const LockedProfile&) = delete;
  LockedProfile& operator=(const LockedProfile&) = delete;

  // kNone once held (or, with WhenMissing::kLeave, where no profile exists); else why not.
  const ProfileOutcome& Outcome() const { return outcome_; }
  bool Held() const { return held_ != nullptr; }
  // Whether the profile exists (it is then open); false while held means the write makes it.
  bool Exists() const { return held_ != nullptr && held_->file >= 0; }
  const WriteTarget& Target() const { return target_; }

  // Reads the whole profile as it is under the lock (Exists() only).
  ProfileOutcome Read(std::string* bytes);
  // Puts bytes in the profile's place, whole or not at all (see ReplaceFile): a text larger than a read
  // accepts is refused. *raced: another writer made the missing file first; start again.
  ProfileOutcome Replace(std::string_view bytes, bool* raced);

 private:
  struct Holding {
    int lock = -1;          // the lock file, whose description holds the lock
    int file = -1;          // the profile
    struct stat status {};  // of the profile
    dev_t device = 0;
    ino_t inode = 0;  // of the lock file
  };
  WriteTarget target_;
  Holding own_;
  Holding* held_ = nullptr;  // own_, or the thread's outer lock of the same file
  bool outer_ = false;       // own_ is the thread's outer lock, which inner ones share
  ProfileOutcome outcome_;
};

}  // namespace platform::provider
