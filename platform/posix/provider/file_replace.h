// Serialised, atomic replacement of one file: the folder lock that orders writers, the temporary file
// that is written, flushed and renamed over the old one, and the clean-up of temporaries left behind.
#pragma once
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/posix/provider/profile_failures.h"

namespace platform::provider {

// Opens the folder and holds an exclusive advisory lock on it until destroyed. Writers lock the folder
// rather than the file: the rename gives the file a new inode with every write, while the folder's
// inode stays, and the folder exists (and can be locked) before the file does. A flock belongs to an
// open description, so a second lock of the same folder by the thread that holds one (a write inside
// an update transaction) would wait for itself forever: it shares the held lock instead. Other threads
// open descriptions of their own and wait, as other processes do. Create and destroy on one thread.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool Held() const { return held_; }
  const ProfileFailure& Failure() const { return failure_; }  // why the lock is not held
  int Folder() const { return fd_; }  // the open folder, for *at calls; -1 when it could not be opened

 private:
  int fd_ = -1;
  bool held_ = false;
  ProfileFailure failure_;
  bool shared_ = false;  // the thread's outer lock of this folder, which stays when this one goes
  bool outer_ = false;   // this is the thread's outer lock, which inner ones share
};

// The name of the n-th temporary file of this process for name: ".<name>.tmp.<pid>.<n>".
std::string TempName(std::string_view name, long pid, unsigned long n);

// Removes the temporaries of name in the folder whose writer is gone (a dead process, or this one,
// which has none open while it holds the lock). Called with the folder lock held.
void RemoveStaleTemps(int folder, std::string_view name);

// Writes bytes to a new temporary file in the folder, flushes it, and renames it over name. The new
// file takes the mode and, where allowed, the owner of old (null when the file did not exist: the
// usual mode for new files then applies). On any failure the temporary is removed, name is left as it
// was, and the result says why (kNone when the file was replaced).
ProfileFailure ReplaceFile(int folder, const std::string& name, std::string_view bytes,
                           const struct stat* old);

}  // namespace platform::provider
