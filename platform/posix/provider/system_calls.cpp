// The real system calls behind the provider's seam.
#include "platform/posix/provider/system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::provider {
namespace {

int OpenAt(int dir, const char* path, int flags, mode_t mode) { return ::openat(dir, path, flags, mode); }

const SystemCalls kReal = {
    OpenAt,     ::read,     ::write, ::fsync,  ::close,  ::fstat,     ::fstatat,
    ::renameat, ::unlinkat, ::flock, ::fchmod, ::fchown, ::faccessat,
};

}  // namespace

const SystemCalls& RealSystemCalls() { return kReal; }

SystemCalls& Sys() {
  static SystemCalls calls = kReal;
  return calls;
}

}  // namespace platform::provider
