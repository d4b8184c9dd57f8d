// Run-time file access for the file signature on Linux. Each sample is one pread: one system call
// where the Windows runtime needs a seek and a read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {

int OpenFileForSampling(const char* path) {
  if (path == nullptr) return -1;
  // O_NONBLOCK: opening a FIFO must not wait for a writer. It changes nothing for regular files.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat status;
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {  // as on Windows: a folder is no file
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

bool GetFileSizeAndTime(int fd, int32_t* size, uint32_t* mtime) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return false;
  *size = static_cast<int32_t>(status.st_size);  // as the 32-bit Windows runtime reports it
  *mtime = static_cast<uint32_t>(status.st_mtime);
  return true;
}

bool ReadByteAt(int fd, int32_t offset, unsigned char* byte) {
  if (offset < 0) return false;
  return ::pread(fd, byte, 1, offset) == 1;
}

void CloseSampledFile(int fd) { ::close(fd); }

}  // namespace platform
