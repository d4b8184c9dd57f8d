// The real system calls behind the provider's seam.
#include "platform/posix/provider/system_calls.h"

#include <stdio.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform::provider {
namespace {

int OpenAt(int dir, const char* path, int flags, mode_t mode) { return ::openat(dir, path, flags, mode); }
int Lock(int fd, int command, struct flock* range) { return ::fcntl(fd, command, range); }

const SystemCalls kReal = {
    OpenAt,    ::pread,      ::write,      ::fsync,     ::close,     ::fstat,
    ::fstatat, ::readlinkat, ::renameat2,  ::linkat,    ::unlinkat,  Lock,
    ::fchmod,  ::fchown,     ::flistxattr, ::fgetxattr, ::fsetxattr, ::fremovexattr,
};

}  // namespace

const SystemCalls& RealSystemCalls() { return kReal; }

SystemCalls& Sys() {
  static SystemCalls calls = kReal;
  return calls;
}

}  // namespace platform::provider
