// The profile file made for a password before the provider's first write into it. Made exclusively
// and without following a link, so a name planted in a folder others can write is never opened.
#include "cli/secret_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MakeOwnerOnlyProfile(const std::string& path) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;         // there is a file (or the folder is missing): the writer says what
  ::fchmod(fd, S_IRUSR | S_IWUSR);  // 0600 whatever the umask took away
  ::close(fd);
  return true;
}

void RemoveMadeProfile(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0)
    ::unlink(path.c_str());
}
