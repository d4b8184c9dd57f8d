// ProbeProfileWrite: the writer's own steps up to the lock, taking no lock and making nothing.
#include <fcntl.h>

#include <string>

#include "platform/posix/provider/profile_outcome.h"
#include "platform/posix/provider/profile_source.h"
#include "platform/posix/provider/system_calls.h"
#include "platform/posix/provider/writer_lock.h"

namespace platform {
namespace {

using provider::Sys;

// The steps of a write in the open folder, each as the writer takes it; stops at the first refusal.
ProfileOutcome ProbeInFolder(int folder, const std::string& name) {
  if (ProfileOutcome refused = provider::CheckFolderTakesWrites(folder); refused.Failed()) return refused;
  int fd = -1;
  struct stat status {};
  if (ProfileOutcome refused = provider::OpenProfileForWrite(folder, name.c_str(), &fd, &status);
      refused.Failed() || fd < 0)
    return refused;
  std::string bytes;
  ProfileOutcome outcome = provider::ReadOpenFile(fd, &bytes, &status);
  Sys().close(fd);
  if (outcome.Failed()) return outcome;
  if (ProfileOutcome refused = provider::RefusalOf(status); refused.Failed()) return refused;
  if (!provider::ParseProfile(std::move(bytes)).rewritable)
    return provider::FailedWith(ProfileCause::kUtf16NotRewritable);
  return provider::kDone;
}

}  // namespace

ProfileOutcome ProbeProfileWrite(const char* file) {
  provider::ProfilePath path;
  if (!provider::ResolveProfilePath(file, &path)) return provider::FailedWith(ProfileCause::kNoFileName);
  int folder = -1;
  if (ProfileOutcome opened = provider::OpenProfileFolder(&path, &folder); opened.Failed()) return opened;
  const ProfileOutcome outcome = ProbeInFolder(folder, path.name);
  Sys().close(folder);
  return outcome;
}

}  // namespace platform
