// The writers' lock file: checked, made or replaced, locked without blocking with a growing pause
// between attempts until the wait limit, and held only while its name still gives it.
#include "platform/posix/provider/lock_file.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/platform.h"
#include "platform/posix/provider/extended_attributes.h"
#include "platform/posix/provider/file_modes.h"
#include "platform/posix/provider/file_replace.h"
#include "platform/posix/provider/system_calls.h"

namespace platform::provider {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The mode a lock file is made with where no profile exists yet, before the umask: the write bits of
// the file the write is about to make.
constexpr mode_t kNewLockMode = kWriteBits;
// Tries at opening while others make, replace or remove the lock file.
constexpr int kOpenTries = 8;
constexpr int kOpenFlags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

// Pauses between attempts: short at first, then about as long as a write with its flushes takes.
constexpr milliseconds kFirstPause{1};
constexpr milliseconds kLongestPause{8};

std::atomic<int64_t> g_waitLimitMs{kProfileLockWaitMs};

// The lock file this thread last gave up waiting for, and when. Within the wait limit after that, the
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

// A lock file takes the profile's owner and group where this writer may give them (the group alone
// where only that is allowed), its access ACL without read (or none, as the profile), and its write
// bits. Each is best effort: the lock works without them, and a writer they would have let in then says
// why it cannot open it.
void GiveProfileWriters(int fd, int profile, const struct stat& status) {
  if (Sys().fchown(fd, status.st_uid, status.st_gid) != 0)
    Sys().fchown(fd, static_cast<uid_t>(-1), status.st_gid);
  CopyAccessAclWithoutRead(profile, fd);
  Sys().fchmod(fd, status.st_mode & kWriteBits);
}

// Whether this writer may take a name away in the folder: not in a sticky folder from a file that
// neither he nor root owns, unless the folder is his.
bool MayRemoveName(int folder, const struct stat& named) {
  struct stat status;
  if (Sys().fstat(folder, &status) != 0) return false;
  const uid_t me = ::geteuid();
  return (status.st_mode & S_ISVTX) == 0 || me == 0 || me == named.st_uid || me == status.st_uid;
}

// A fresh lock file, locked, in place of the one the writers would not have made (found): made under a
// temporary name, then exchanged with the name in one step, so that what is taken away is checked to be
// the file found. Anything else taken away (another writer's fresh lock file) is put back. *fd: the
// locked lock file, or -1 when another writer came first (try again) or with the failure.
ProfileOutcome ReplaceLockFile(int folder, std::string_view name, const std::string& lockName,
                               const struct stat& found, int profile, const struct stat* status, int* fd) {
  *fd = -1;
  std::string temp;
  const int fresh = MakeTemp(folder, name, O_WRONLY,
                             status != nullptr ? status->st_mode & kWriteBits : kNewLockMode, &temp);
  if (fresh < 0) return FailureOfErrno(ProfileCause::kFolderNotWritable);
  auto drop = [&] {
    Sys().unlinkat(folder, temp.c_str(), 0);
    Sys().close(fresh);
  };
  if (status != nullptr) GiveProfileWriters(fresh, profile, *status);
  if (TryLock(fresh) != 0) {
    ProfileOutcome failure = FailureOfErrno();
    drop();
    return failure;
  }
  if (Sys().renameat2(folder, temp.c_str(), folder, lockName.c_str(), RENAME_EXCHANGE) != 0) {
    const int error = errno;
    drop();
    if (error == ENOENT) return kDone;  // gone meanwhile: open what is there now
    return {ProfileCause::kForeignLockFile, error, static_cast<long>(found.st_uid), lockName};
  }
  struct stat taken;
  if (Sys().fstatat(folder, temp.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(taken, found)) {
    // Only the name goes: a file planted there keeps its owner, mode and bytes. A folder with entries
    // goes where it is this writer's own, else it stays under the temporary name.
    if (Sys().unlinkat(folder, temp.c_str(), S_ISDIR(taken.st_mode) ? AT_REMOVEDIR : 0) != 0 &&
        (errno == ENOTEMPTY || errno == EEXIST))
      RemoveOwnFolder(folder, temp.c_str());
    *fd = fresh;
    return kDone;
  }
  if (Sys().renameat2(folder, temp.c_str(), folder, lockName.c_str(), RENAME_EXCHANGE) == 0) {
    drop();
  } else {
    Sys().close(fresh);  // the other writer's file stays under the temporary name, never removed here
  }
  return kDone;
}

// Opens the lock file lockName as it is, or makes or replaces it: *fd, not locked yet unless *locked.
ProfileOutcome OpenLockFile(int folder, std::string_view name, const std::string& lockName, int profile,
                            const struct stat* status, int* fd, bool* locked) {
  *fd = -1;
  *locked = false;
  const mode_t mode = status != nullptr ? (status->st_mode & kWriteBits) : kNewLockMode;
  const int made = Sys().openat(folder, lockName.c_str(), kOpenFlags | O_CREAT | O_EXCL, mode);
  if (made >= 0) {
    if (status != nullptr) GiveProfileWriters(made, profile, *status);
    *fd = made;
    return kDone;
  }
  if (errno != EEXIST) return FailureOfErrno(ProfileCause::kFolderNotWritable);
  struct stat found;
  if (Sys().fstatat(folder, lockName.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? kDone : FailureOfErrno();
  if (RefusalOfLockFile(found, status, lockName).Failed()) {
    *locked = true;
    return ReplaceLockFile(folder, name, lockName, found, profile, status, fd);
  }
  const int opened = Sys().openat(folder, lockName.c_str(), kOpenFlags, 0);
  if (opened < 0) {
    // Replaced or removed since it was looked at: look again.
    if (errno == ENOENT || errno == ELOOP || errno == ENXIO) return kDone;
    return {FailureOfErrno(ProfileCause::kLockFileUnopened).cause, errno, -1, lockName};
  }
  struct stat now {};
  const bool known = Sys().fstat(opened, &now) == 0;
  if (!known || !SameFile(now, found)) {
    ProfileOutcome failure = known ? kDone : FailureOfErrno();
    Sys().close(opened);
    return failure;
  }
  // Its owner (or root) gives it the profile's writers again at every write: whom a chmod or an ACL has
  // let write the profile since the lock file was made may then lock it too, and whom they no longer
  // let write can no longer hold it.
  if (status != nullptr && (::geteuid() == 0 || ::geteuid() == found.st_uid))
    GiveProfileWriters(opened, profile, *status);
  *fd = opened;
  return kDone;
}

// Waits for the lock on fd until the deadline.
ProfileOutcome WaitForLock(int fd, Clock::time_point deadline) {
  struct stat status;
  if (Sys().fstat(fd, &status) != 0) return FailureOfErrno();
  const milliseconds limit(g_waitLimitMs.load());
  if (t_givenUp.device == status.st_dev && t_givenUp.inode == status.st_ino &&
      Clock::now() < t_givenUp.when + limit)
    deadline = Clock::now();
  for (milliseconds pause = kFirstPause; TryLock(fd) != 0;) {
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return FailureOfErrno();
    if (Clock::now() >= deadline) {
      t_givenUp = {status.st_dev, status.st_ino, Clock::now()};
      return FailedWith(ProfileCause::kLocked);
    }
    Pause(std::min(pause, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()) + kFirstPause));
    pause = std::min(pause * 2, kLongestPause);
  }
  return kDone;
}

}  // namespace

std::string LockFileName(std::string_view name) {
  std::string lock = ".";
  lock.append(name).append(".lock");
  return lock;
}

ProfileOutcome RefusalOfLockFile(const struct stat& lock, const struct stat* profile,
                                 const std::string& lockName) {
  const uid_t writersOwner = profile != nullptr ? profile->st_uid : ::geteuid();
  if (S_ISREG(lock.st_mode) && lock.st_nlink == 1 && (lock.st_uid == 0 || lock.st_uid == writersOwner))
    return kDone;
  return {ProfileCause::kForeignLockFile, 0, static_cast<long>(lock.st_uid), lockName};
}

ProfileOutcome InspectLockFile(int folder, std::string_view name, const struct stat* profile) {
  const std::string lockName = LockFileName(name);
  struct stat found;
  if (Sys().fstatat(folder, lockName.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? kDone : FailureOfErrno();
  ProfileOutcome refusal = RefusalOfLockFile(found, profile, lockName);
  if (!refusal.Failed()) return kDone;
  if (MayRemoveName(folder, found))
    refusal.cause = ProfileCause::kReplacesLockFile;
  else
    refusal.error = EPERM;
  return refusal;
}

ProfileOutcome TakeWritersLock(int folder, std::string_view name, int profile, const struct stat* status,
                               int* fd) {
  *fd = -1;
  const std::string lockName = LockFileName(name);
  const Clock::time_point deadline = Clock::now() + milliseconds(g_waitLimitMs.load());
  for (int tries = 0; tries < kOpenTries; ++tries) {
    int opened = -1;
    bool locked = false;
    if (ProfileOutcome failure = OpenLockFile(folder, name, lockName, profile, status, &opened, &locked);
        failure.Failed())
      return failure;
    if (opened < 0) continue;
    if (!locked) {
      if (ProfileOutcome failure = WaitForLock(opened, deadline); failure.Failed()) {
        Sys().close(opened);
        return failure;
      }
    }
    // A lock file replaced while this writer waited is no longer the writers': lock the one there now.
    struct stat held;
    struct stat named;
    if (Sys().fstat(opened, &held) == 0 &&
        Sys().fstatat(folder, lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named)) {
      *fd = opened;
      return kDone;
    }
    Sys().close(opened);
  }
  return {ProfileCause::kForeignLockFile, EAGAIN, -1, lockName};
}

void SetLockWaitLimit(milliseconds limit) { g_waitLimitMs = limit.count(); }

}  // namespace platform::provider
