// The writers' lock: open, lock without blocking, check that the name still gives the locked file,
// and between attempts a growing pause until the wait limit.
#include "platform/posix/provider/writer_lock.h"

#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/platform.h"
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
  const Clock::time_point deadline = Clock::now() + milliseconds(g_waitLimitMs.load());
  milliseconds pause = kFirstPause;
  for (;;) {
    struct stat named;
    if (Sys().fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
      outcome_ = errno == ENOENT ? LockOutcome::kMissing : LockOutcome::kFailed;
      return;
    }
    if (t_outer != nullptr && t_outer->held_ != nullptr && t_outer->held_->device == named.st_dev &&
        t_outer->held_->inode == named.st_ino) {
      held_ = t_outer->held_;
      outcome_ = LockOutcome::kHeld;
      return;
    }
    // Only a regular file is opened for writing: a FIFO or a device there is no profile.
    if (!S_ISREG(named.st_mode)) {
      errno = S_ISDIR(named.st_mode) ? EISDIR : EINVAL;
      return;
    }
    const int fd = Sys().openat(folder, name, O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0 && errno != ENOENT) return;
    struct stat opened;
    if (fd >= 0) {
      int error = 0;
      if (Sys().fstat(fd, &opened) != 0) {
        error = errno;
      } else if (!S_ISREG(opened.st_mode)) {
        error = EINVAL;
      } else if (TryLock(fd) == 0) {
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
      } else if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
        error = errno;
      }
      Sys().close(fd);
      if (error != 0) {
        errno = error;
        return;
      }
    }
    if (Clock::now() >= deadline) {
      errno = EWOULDBLOCK;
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

bool LockNewFile(int fd) {
  int rc;
  do {
    rc = TryLock(fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

void SetLockWaitLimit(milliseconds limit) { g_waitLimitMs = limit.count(); }

}  // namespace platform::provider
