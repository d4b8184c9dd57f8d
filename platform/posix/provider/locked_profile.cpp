// The profile opened for writing: resolved, refused or opened, locked, read and replaced.
#include "platform/posix/provider/locked_profile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/provider/file_modes.h"
#include "platform/posix/provider/file_replace.h"
#include "platform/posix/provider/lock_file.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/posix/provider/system_calls.h"
#include "platform/profile_text/profile_lines.h"

namespace platform::provider {
namespace {

// The lock this thread holds outermost, which its inner locks of the same file share.
thread_local LockedProfile* t_outer = nullptr;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

ProfileOutcome CheckFolderTakesWrites(int folder) {
  struct stat status;
  if (Sys().fstat(folder, &status) != 0) return FailureOfErrno();
  if ((status.st_mode & kWriteBits) == 0) return FailedWith(ProfileCause::kFolderNotWritable);
  return kDone;
}

ProfileOutcome CheckFileTakesWrites(const struct stat& file) {
  if ((file.st_mode & kWriteBits) == 0) return FailedWith(ProfileCause::kReadOnly);
  if (file.st_nlink > 1) return FailedWith(ProfileCause::kHardLinks);
  const uid_t writer = ::geteuid();
  if (writer != 0 && writer != file.st_uid)
    return {ProfileCause::kNotOwner, 0, static_cast<long>(file.st_uid)};
  return kDone;
}

ProfileOutcome OpenProfileForWrite(int folder, const char* name, int* fd, struct stat* status) {
  *fd = -1;
  struct stat named;
  if (Sys().fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? kDone : FailureOfErrno();
  // Only a regular file is opened for writing: a FIFO or a device there is no profile.
  if (ProfileOutcome kind = CheckReadableAsProfile(named); kind.Failed()) return kind;
  const int opened = Sys().openat(folder, name, O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0);
  if (opened < 0 && errno == ENOENT) return kDone;
  if (opened < 0) {
    // Only someone who may write the file can open it so: for anyone else it is read-only, or
    // unreadable when it cannot even be read.
    ProfileOutcome failure = FailureOfErrno(ProfileCause::kReadOnly);
    if (failure.cause == ProfileCause::kReadOnly) {
      const int reader = Sys().openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
      if (reader >= 0) Sys().close(reader);
      if (reader < 0 && errno == EACCES) failure.cause = ProfileCause::kUnreadable;
    }
    return failure;
  }
  ProfileOutcome failure =
      Sys().fstat(opened, status) == 0 ? CheckReadableAsProfile(*status) : FailureOfErrno();
  if (!failure.Failed()) failure = CheckFileTakesWrites(*status);
  if (failure.Failed()) {
    Sys().close(opened);
    return failure;
  }
  *fd = opened;
  return kDone;
}

LockedProfile::LockedProfile(const char* file, WhenMissing missing) {
  outcome_ = OpenWriteTarget(file, &target_);
  if (outcome_.Failed()) return;
  const int folder = target_.folder;
  const char* name = target_.name.c_str();
  struct stat lock;
  if (t_outer != nullptr && t_outer->held_ != nullptr &&
      Sys().fstatat(folder, LockFileName(target_.name).c_str(), &lock, AT_SYMLINK_NOFOLLOW) == 0 &&
      t_outer->held_->device == lock.st_dev && t_outer->held_->inode == lock.st_ino) {
    held_ = t_outer->held_;
    return;
  }
  // What refuses the write anyway is found before any lock file is made.
  outcome_ = CheckFolderTakesWrites(folder);
  if (outcome_.Failed()) return;
  outcome_ = OpenProfileForWrite(folder, name, &own_.file, &own_.status);
  if (outcome_.Failed() || (own_.file < 0 && missing == WhenMissing::kLeave)) return;
  outcome_ =
      TakeWritersLock(folder, target_.name, own_.file, own_.file >= 0 ? &own_.status : nullptr, &own_.lock);
  if (outcome_.Failed()) return;
  if (Sys().fstat(own_.lock, &lock) != 0) {
    outcome_ = FailureOfErrno();
    return;
  }
  own_.device = lock.st_dev;
  own_.inode = lock.st_ino;
  // A writer that held the lock before may have replaced or made the profile meanwhile: from now on no
  // writer does, and the profile is the one the name gives now.
  struct stat now {};
  const bool exists = Sys().fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0;
  if (own_.file < 0 || !exists || !SameFile(now, own_.status)) {
    if (own_.file >= 0) Sys().close(own_.file);
    outcome_ = OpenProfileForWrite(folder, name, &own_.file, &own_.status);
    if (outcome_.Failed()) return;
  }
  held_ = &own_;
  if (t_outer == nullptr) {
    t_outer = this;
    outer_ = true;
  }
}

LockedProfile::~LockedProfile() {
  if (outer_) t_outer = nullptr;
  if (own_.file >= 0) Sys().close(own_.file);
  // Closing the only descriptor of the description releases its lock.
  if (own_.lock >= 0) Sys().close(own_.lock);
}

ProfileOutcome LockedProfile::Read(std::string* bytes) {
  RemoveStaleTemps(target_.folder, target_.name);
  if (ProfileOutcome read = ReadOpenFile(held_->file, bytes, &held_->status); read.Failed()) return read;
  return CheckFileTakesWrites(held_->status);
}

ProfileOutcome LockedProfile::Replace(std::string_view bytes, bool* raced) {
  *raced = false;
  if (bytes.size() > kMaxProfileBytes) return FailedWith(ProfileCause::kTooLarge);
  int made = -1;
  const bool exists = Exists();
  ProfileOutcome outcome = ReplaceFile(target_.folder, target_.name, bytes, exists ? held_->file : -1,
                                       exists ? &held_->status : nullptr, &made, raced);
  if (outcome.Failed() || made < 0) return outcome;
  // The replacement is the profile from now on, for this write and the ones that share the lock.
  Sys().close(held_->file);
  held_->file = made;
  if (Sys().fstat(made, &held_->status) != 0) return FailureOfErrno();
  return kDone;
}

}  // namespace platform::provider
