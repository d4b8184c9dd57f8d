// The system calls through which the provider touches files, gathered in one table so that tests can
// make any of them fail (open, write, fsync, rename, lock ...) and check that no file is left broken.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform::provider {

struct SystemCalls {
  int (*openat)(int dir, const char* path, int flags, mode_t mode);
  ssize_t (*pread)(int fd, void* buffer, size_t bytes, off_t offset);
  ssize_t (*write)(int fd, const void* buffer, size_t bytes);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*fstat)(int fd, struct stat* status);
  int (*fstatat)(int dir, const char* path, struct stat* status, int flags);
  ssize_t (*readlinkat)(int dir, const char* path, char* buffer, size_t size);
  int (*renameat2)(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
  int (*linkat)(int fromDir, const char* from, int toDir, const char* to, int flags);
  int (*unlinkat)(int dir, const char* path, int flags);
  int (*lock)(int fd, int command, struct flock* range);  // fcntl's record-lock commands
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  ssize_t (*flistxattr)(int fd, char* names, size_t size);
  ssize_t (*fgetxattr)(int fd, const char* name, void* value, size_t size);
  int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags);
  int (*fremovexattr)(int fd, const char* name);
};

// The table in use. Production code calls only through it; a test swaps entries and puts the table
// back (see ScopedSystemCalls in the provider tests).
SystemCalls& Sys();

// The table of the real system calls.
const SystemCalls& RealSystemCalls();

}  // namespace platform::provider
