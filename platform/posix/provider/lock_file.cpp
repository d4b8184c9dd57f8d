// Making and opening the writers' lock file with no permission to read it.
#include "platform/posix/provider/lock_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/provider/extended_attributes.h"
#include "platform/posix/provider/file_modes.h"
#include "platform/posix/provider/system_calls.h"

namespace platform::provider {
namespace {

// The mode a lock file is made with where no profile exists yet, before the umask: the write bits of
// the file the write is about to make.
constexpr mode_t kNewLockMode = kWriteBits;
// Tries at opening while others make or remove the lock file (removed only by hand).
constexpr int kOpenTries = 4;

constexpr int kOpenFlags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;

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

}  // namespace

ProfileOutcome OpenLockFile(int folder, const std::string& lockName, int profile, const struct stat* status,
                            int* fd) {
  *fd = -1;
  const mode_t mode = status != nullptr ? (status->st_mode & kWriteBits) : kNewLockMode;
  for (int tries = 0; tries < kOpenTries; ++tries) {
    const int made = Sys().openat(folder, lockName.c_str(), kOpenFlags | O_CREAT | O_EXCL, mode);
    if (made >= 0) {
      if (status != nullptr) GiveProfileWriters(made, profile, *status);
      *fd = made;
      return kDone;
    }
    if (errno != EEXIST) return FailureOfErrno(ProfileCause::kFolderNotWritable);
    // Another writer made it first: open that one.
    const int opened = Sys().openat(folder, lockName.c_str(), kOpenFlags, 0);
    if (opened < 0 && errno == ENOENT) continue;
    if (opened < 0)
      return FailureOfErrno(errno == ENXIO ? ProfileCause::kNotRegularFile : ProfileCause::kSystemError);
    struct stat found;
    ProfileOutcome failure = kDone;
    if (Sys().fstat(opened, &found) != 0) {
      failure = FailureOfErrno();
    } else if (!S_ISREG(found.st_mode)) {
      failure = FailedWith(ProfileCause::kNotRegularFile);
    } else if (status != nullptr && (::geteuid() == 0 || ::geteuid() == found.st_uid)) {
      // Its owner (or root) gives it the profile's writers again at every write: whom a chmod or an ACL
      // has let write the profile since the lock file was made may then lock it too, and whom they no
      // longer let write can no longer hold it.
      GiveProfileWriters(opened, profile, *status);
    } else if ((found.st_mode & kReadBits) != 0) {
      // Readable, made by hand or by another program: its readers could hold the lock off. Its owner
      // (or root) takes the read bits away; anyone else uses it as it is, since only someone who may
      // write the folder could have made it so, and he can replace the profile anyway.
      Sys().fchmod(opened, found.st_mode & kModeBits & ~kReadBits);
    }
    if (failure.Failed()) {
      Sys().close(opened);
      return failure;
    }
    *fd = opened;
    return kDone;
  }
  return FailedWith(ProfileCause::kSystemError, ENOENT);
}

}  // namespace platform::provider
