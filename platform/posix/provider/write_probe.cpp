// ProbeProfileWrite: the writer's own steps up to the lock, taking no lock and making nothing; and the
// folders the writes leave under temporary names.
#include <fcntl.h>

#include <string>
#include <vector>

#include "platform/posix/provider/file_replace.h"
#include "platform/posix/provider/lock_file.h"
#include "platform/posix/provider/locked_profile.h"
#include "platform/posix/provider/profile_outcome.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/posix/provider/system_calls.h"

namespace platform {
namespace {

using provider::Sys;

// The steps of a write in its open folder, each as the writer takes it; stops at the first refusal.
ProfileOutcome ProbeInFolder(const provider::WriteTarget& target) {
  if (ProfileOutcome refused = provider::CheckFolderTakesWrites(target.folder); refused.Failed())
    return refused;
  int fd = -1;
  struct stat status {};
  if (ProfileOutcome refused =
          provider::OpenProfileForWrite(target.folder, target.name.c_str(), &fd, &status);
      refused.Failed())
    return refused;
  ProfileOutcome lock = provider::InspectLockFile(target.folder, target.name, fd >= 0 ? &status : nullptr);
  if (lock.Failed() || fd < 0) {
    if (fd >= 0) Sys().close(fd);
    return lock;
  }
  std::string bytes;
  ProfileOutcome outcome = provider::ReadOpenFile(fd, &bytes, &status);
  Sys().close(fd);
  if (outcome.Failed()) return outcome;
  if (!provider::ParseProfile(std::move(bytes)).rewritable)
    return provider::FailedWith(ProfileCause::kUtf16NotRewritable);
  return lock;  // kNone, or the lock file the write replaces
}

}  // namespace

ProfileOutcome ProbeProfileWrite(const char* file) {
  provider::WriteTarget target;
  if (ProfileOutcome opened = provider::OpenWriteTarget(file, &target); opened.Failed()) return opened;
  return ProbeInFolder(target);
}

std::vector<ProfileOutcome> FoldersLeftAside(const char* file) {
  std::vector<ProfileOutcome> left;
  provider::WriteTarget target;
  if (provider::OpenWriteTarget(file, &target).Failed()) return left;
  // A folder of the writer's own that it could empty is gone after its write; any still there is one
  // it could not (another user's, or one that holds another user's).
  for (const std::string& temp : provider::TempsIn(target.folder, target.name)) {
    struct stat status;
    if (Sys().fstatat(target.folder, temp.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(status.st_mode))
      left.push_back({ProfileCause::kFolderLeftAside, 0, static_cast<long>(status.st_uid), temp});
  }
  return left;
}

}  // namespace platform
