// Opening a file to sign it, as the library does, to learn why it cannot be signed.
#include "cli/signed_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/output.h"
#include "platform/platform.h"
#include "profile/profile_path.h"
#include "profile/text_routines.h"

int SignedFileError(const std::string& path) {
  errno = 0;
  const int fd = platform::OpenFileForSampling(path.c_str());
  if (fd < 0) return errno != 0 ? errno : ENOENT;
  platform::CloseSampledFile(fd);
  return 0;
}

void RequireSignableFile(const std::string& path) {
  if (const int error = SignedFileError(path); error != 0) Fail(path + ": " + std::strerror(error));
  if (SameTextIgnoringCase(std::filesystem::path(path).filename().string().c_str(), kProfileFileName)) {
    Note("--file names the file to sign, not the profile: the connection is resolved from " +
         std::string(GetProfilePath()) + " (name another profile with --profile)");
  }
}
