// The writers' lock: open, lock without blocking, check that the name still gives the locked file,
// and between attempts a growing pause until the wait limit.
#include "platform/posix/provider/writer_lock.h"

#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/platform.h"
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

// The file this thread last gave up waiting for, and when. Within the wait limit after that, the
// thread tries it once and does not wait again: an update that gave up is followed by the writes it
// holds, and a login then goes on after one wait, as the Windows build does.
struct GivenUp {
  dev_t device = 0;
  ino_t inode = 0;
  Clock::time_point when;
};
thread_local GivenUp t_givenUp;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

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

WriterLock::WriterLock(int folder, const char* name) {
  const milliseconds limit(g_waitLimitMs.load());
  Clock::time_point deadline = Clock::now() + limit;
  milliseconds pause = kFirstPause;
  for (;;) {
    struct stat named;
    if (Sys().fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
      const bool missing = errno == ENOENT;
      outcome_ = missing ? LockOutcome::kMissing : LockOutcome::kFailed;
      failure_ = missing ? FailedWith(ProfileCause::kMissing, ENOENT) : FailureOfErrno();
      return;
    }
    if (t_outer != nullptr && t_outer->held_ != nullptr && t_outer->held_->device == named.st_dev &&
        t_outer->held_->inode == named.st_ino) {
      held_ = t_outer->held_;
      outcome_ = LockOutcome::kHeld;
      return;
    }
    if (t_givenUp.device == named.st_dev && t_givenUp.inode == named.st_ino &&
        Clock::now() < t_givenUp.when + limit) {
      deadline = Clock::now();
    }
    // Only a regular file is opened for writing: a FIFO or a device there is no profile.
    failure_ = RefusedKind(named);
    if (failure_.Failed()) return;
    const int fd = Sys().openat(folder, name, O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0 && errno != ENOENT) {
      // Only someone who may write the file can open it so: for anyone else it is read-only, or
      // unreadable when it cannot even be read.
      failure_ = FailureOfErrno(ProfileCause::kReadOnly);
      if (failure_.cause == ProfileCause::kReadOnly) {
        const int reader = Sys().openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
        if (reader >= 0) Sys().close(reader);
        if (reader < 0 && errno == EACCES) failure_.cause = ProfileCause::kUnreadable;
      }
      return;
    }
    if (fd >= 0) {
      struct stat opened;
      failure_ = Sys().fstat(fd, &opened) == 0 ? RefusedKind(opened) : FailureOfErrno();
      if (!failure_.Failed() && TryLock(fd) == 0) {
        // A writer that held the lock before may have renamed its replacement over the file meanwhile.
        struct stat now;
        if (Sys().fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, opened)) {
          own_ = {fd, opened.st_dev, opened.st_ino};
          held_ = &own_;
          if (t_outer == nullptr) {
            t_outer = this;
            outer_ = true;
          }
          outcome_ = LockOutcome::kHeld;
          return;
        }
        pause = kFirstPause;  // a new file: its writer, if any, has just begun
      } else if (!failure_.Failed() && errno != EAGAIN && errno != EACCES && errno != EINTR) {
        failure_ = FailureOfErrno();
      }
      Sys().close(fd);
      if (failure_.Failed()) return;
    }
    if (Clock::now() >= deadline) {
      failure_ = FailedWith(ProfileCause::kLocked);
      t_givenUp = {named.st_dev, named.st_ino, Clock::now()};
      return;
    }
    Pause(std::min(pause, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()) + kFirstPause));
    pause = std::min(pause * 2, kLongestPause);
  }
}

WriterLock::~WriterLock() {
  if (held_ != &own_) return;
  if (outer_) t_outer = nullptr;
  Sys().close(own_.fd);  // closing the only descriptor of the description releases its lock
}

void WriterLock::Adopt(int fd, const struct stat& status) {
  Sys().close(held_->fd);
  *held_ = {fd, status.st_dev, status.st_ino};
}

ProfileFailure LockNewFile(int fd) {
  int rc;
  do {
    rc = TryLock(fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? kDone : FailureOfErrno();
}

void SetLockWaitLimit(milliseconds limit) { g_waitLimitMs = limit.count(); }

}  // namespace platform::provider
