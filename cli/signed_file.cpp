// Opening a file to sign it, as the library does, to learn why it cannot be signed.
#include "cli/signed_file.h"

#include <cerrno>
#include <cstring>

#include "cli/output.h"
#include "platform/platform.h"

int SignedFileError(const std::string& path) {
  errno = 0;
  const int fd = platform::OpenFileForSampling(path.c_str());
  if (fd < 0) return errno != 0 ? errno : ENOENT;
  platform::CloseSampledFile(fd);
  return 0;
}

void RequireSignableFile(const std::string& path) {
  if (const int error = SignedFileError(path); error != 0) Fail(path + ": " + std::strerror(error));
}
