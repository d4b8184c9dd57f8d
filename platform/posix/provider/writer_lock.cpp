// The writers' lock: the checks that refuse a write before any lock file is made, the lock file's
// lock taken without blocking with a growing pause between attempts until the wait limit, and the
// profile as it is once the lock is held.
#include "platform/posix/provider/writer_lock.h"

#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/provider/file_modes.h"
#include "platform/posix/provider/lock_file.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/posix/provider/system_calls.h"

namespace platform::provider {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Pauses between attempts: short at first, then about as long as a write with its flushes takes.
constexpr milliseconds kFirstPause{1};
constexpr milliseconds kLongestPause{8};

std::atomic<int64_t> g_waitLimitMs{kProfileLockWaitMs};

// The lock this thread holds outermost, which its inner locks of the same file share.
thread_local WriterLock* t_outer = nullptr;

// The lock file this thread last gave up waiting for, and when. Within the wait limit after that, the
// thread tries it once and does not wait again: an update that gave up is followed by the writes it
// holds, and a login then goes on after one wait, as the Windows build does.
struct GivenUp {
  dev_t device = 0;
  ino_t inode = 0;
  Clock::time_point when;
};
thread_local GivenUp t_givenUp;

// One non-blocking try for the write lock on the whole file: 0, or -1 with errno.
int TryLock(int fd) {
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  return Sys().lock(fd, F_OFD_SETLK, &range);
}

void Pause(milliseconds length) {
  struct timespec pause = {0, static_cast<long>(std::chrono::nanoseconds(length).count())};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace

// Opens the profile for writing, as a write needs it: *fd the file and *status its fstat, or -1 where
// there is none; the failure when the write is refused (a FIFO or folder by that name, a file the
// writer may not write or that nobody may, one with other hard links).
ProfileOutcome OpenProfileForWrite(int folder, const char* name, int* fd, struct stat* status) {
  *fd = -1;
  struct stat named;
  if (Sys().fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? kDone : FailureOfErrno();
  // Only a regular file is opened for writing: a FIFO or a device there is no profile.
  if (ProfileOutcome kind = RefusedKind(named); kind.Failed()) return kind;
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
  ProfileOutcome failure = Sys().fstat(opened, status) == 0 ? RefusedKind(*status) : FailureOfErrno();
  if (!failure.Failed()) failure = RefusalOf(*status);
  if (failure.Failed()) {
    Sys().close(opened);
    return failure;
  }
  *fd = opened;
  return kDone;
}

ProfileOutcome OpenProfileFolder(ProfilePath* path, int* folder) {
  *folder = -1;
  if (ProfileOutcome link = FollowLink(path); link.Failed()) return link;
  *folder = Sys().openat(AT_FDCWD, path->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (*folder >= 0) return kDone;
  // A missing folder says all; a path through a file keeps the system's words.
  if (errno == ENOENT) return FailedWith(ProfileCause::kNoFolder);
  return errno == ENOTDIR ? FailedWith(ProfileCause::kNoFolder, errno)
                          : FailureOfErrno(ProfileCause::kFolderNotWritable);
}

ProfileOutcome CheckFolderTakesWrites(int folder) {
  struct stat folderStatus;
  if (Sys().fstat(folder, &folderStatus) != 0) return FailureOfErrno();
  if ((folderStatus.st_mode & kWriteBits) == 0) return FailedWith(ProfileCause::kFolderNotWritable);
  return kDone;
}

std::string LockFileName(std::string_view name) {
  std::string lock = ".";
  lock.append(name).append(".lock");
  return lock;
}

ProfileOutcome RefusalOf(const struct stat& file) {
  if ((file.st_mode & kWriteBits) == 0) return FailedWith(ProfileCause::kReadOnly);
  if (file.st_nlink > 1) return FailedWith(ProfileCause::kHardLinks);
  return kDone;
}

WriterLock::WriterLock(int folder, const char* name, WhenMissing missing) {
  const std::string lockName = LockFileName(name);
  struct stat lockStatus;
  if (t_outer != nullptr && t_outer->held_ != nullptr &&
      Sys().fstatat(folder, lockName.c_str(), &lockStatus, AT_SYMLINK_NOFOLLOW) == 0 &&
      t_outer->held_->device == lockStatus.st_dev && t_outer->held_->inode == lockStatus.st_ino) {
    held_ = t_outer->held_;
    outcome_ = held_->file >= 0 ? LockOutcome::kHeld : LockOutcome::kMissing;
    return;
  }
  // What refuses the write anyway is found before any lock file is made.
  failure_ = CheckFolderTakesWrites(folder);
  if (failure_.Failed()) return;
  struct stat profile {};
  failure_ = OpenProfileForWrite(folder, name, &own_.file, &profile);
  if (failure_.Failed()) return;
  if (own_.file < 0 && missing == WhenMissing::kLeave) {
    outcome_ = LockOutcome::kMissing;
    return;
  }
  failure_ = OpenLockFile(folder, lockName, own_.file, own_.file >= 0 ? &profile : nullptr, &own_.lock);
  if (failure_.Failed()) return;
  if (Sys().fstat(own_.lock, &lockStatus) != 0) {
    failure_ = FailureOfErrno();
    return;
  }
  own_.device = lockStatus.st_dev;
  own_.inode = lockStatus.st_ino;

  const milliseconds limit(g_waitLimitMs.load());
  Clock::time_point deadline = Clock::now() + limit;
  if (t_givenUp.device == own_.device && t_givenUp.inode == own_.inode &&
      Clock::now() < t_givenUp.when + limit)
    deadline = Clock::now();
  for (milliseconds pause = kFirstPause; TryLock(own_.lock) != 0;) {
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
      failure_ = FailureOfErrno();
      return;
    }
    if (Clock::now() >= deadline) {
      failure_ = FailedWith(ProfileCause::kLocked);
      t_givenUp = {own_.device, own_.inode, Clock::now()};
      return;
    }
    Pause(std::min(pause, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()) + kFirstPause));
    pause = std::min(pause * 2, kLongestPause);
  }
  held_ = &own_;
  if (t_outer == nullptr) {
    t_outer = this;
    outer_ = true;
  }
  // A writer that held the lock before may have replaced or made the profile meanwhile: from now on
  // no writer does, and the profile is the one the name gives now.
  struct stat now {};
  const bool exists = Sys().fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0;
  if (own_.file < 0 || !exists || now.st_dev != profile.st_dev || now.st_ino != profile.st_ino) {
    if (own_.file >= 0) Sys().close(own_.file);
    failure_ = OpenProfileForWrite(folder, name, &own_.file, &profile);
    if (failure_.Failed()) return;
  }
  outcome_ = own_.file >= 0 ? LockOutcome::kHeld : LockOutcome::kMissing;
}

WriterLock::~WriterLock() {
  if (outer_) t_outer = nullptr;
  if (own_.file >= 0) Sys().close(own_.file);
  // Closing the only descriptor of the description releases its lock.
  if (own_.lock >= 0) Sys().close(own_.lock);
}

void WriterLock::Adopt(int fd) {
  Sys().close(held_->file);
  held_->file = fd;
}

void SetLockWaitLimit(milliseconds limit) { g_waitLimitMs = limit.count(); }

}  // namespace platform::provider
