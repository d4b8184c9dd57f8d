// The outcome of this thread's last profile call, and failures read from errno.
#include "platform/posix/provider/profile_failures.h"

namespace platform::provider {
namespace {

thread_local ProfileFailure t_last;
thread_local ProfileFailure t_lastWrite;

}  // namespace

ProfileFailure FailureOfErrno(ProfileCause accessCause) {
  const int error = errno;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file-size limit, once SIGXFSZ is ignored
      return FailedWith(ProfileCause::kDiskFull, error);
    case EACCES:
    case EPERM:
      return FailedWith(accessCause, error);
    case ELOOP:
      return FailedWith(ProfileCause::kBadLink, error);
    default:
      return FailedWith(ProfileCause::kSystemError, error);
  }
}

const ProfileFailure& Record(const ProfileFailure& failure, ProfileCall call) {
  t_last = failure;
  if (call == ProfileCall::kWrite) t_lastWrite = failure;
  return failure;
}

}  // namespace platform::provider

namespace platform {

ProfileFailure LastProfileFailure() { return provider::t_last; }

ProfileFailure LastProfileWriteFailure() { return provider::t_lastWrite; }

}  // namespace platform
