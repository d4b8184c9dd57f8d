// Opening the profile's folder for a write, following only the links that may be trusted.
#include "platform/posix/provider/write_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "platform/posix/provider/profile_source.h"
#include "platform/posix/provider/system_calls.h"

namespace platform::provider {
namespace {

// The links followed one after another before the chain counts as a loop, as the kernel counts.
constexpr int kMostLinks = 40;

int OpenFolder(int at, const std::string& path) {
  return Sys().openat(at, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
}

// Why the folder of the file cannot be opened: a missing folder says all; a path through a file keeps
// the system's words.
ProfileOutcome FolderFailure() {
  if (errno == ENOENT) return FailedWith(ProfileCause::kNoFolder);
  return errno == ENOTDIR ? FailedWith(ProfileCause::kNoFolder, errno)
                          : FailureOfErrno(ProfileCause::kFolderNotWritable);
}

// The rule of protected_symlinks: in a sticky folder that others may write, only a link of the folder's
// owner or of the writer himself is followed; anyone may plant one there.
ProfileOutcome TrustLink(int folder, const struct stat& link) {
  struct stat status;
  if (Sys().fstat(folder, &status) != 0) return FailureOfErrno();
  const bool shared = (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
  if (shared && link.st_uid != status.st_uid && link.st_uid != ::geteuid())
    return {ProfileCause::kForeignLink, 0, static_cast<long>(link.st_uid)};
  return kDone;
}

ProfileOutcome ReadLink(int folder, const std::string& name, std::string* target) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t got = Sys().readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (got < 0) return FailureOfErrno();
    if (static_cast<size_t>(got) < buffer.size()) {
      target->assign(buffer.data(), static_cast<size_t>(got));
      return kDone;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

WriteTarget::~WriteTarget() {
  if (folder >= 0) Sys().close(folder);
}

ProfileOutcome OpenWriteTarget(const char* file, WriteTarget* target) {
  ProfilePath path;
  if (!ResolveProfilePath(file, &path)) return FailedWith(ProfileCause::kNoFileName);
  target->folder = OpenFolder(AT_FDCWD, path.folder);
  if (target->folder < 0) return FolderFailure();
  target->name = path.name;
  target->full = path.full;
  std::string folderPath = path.folder;
  for (int links = 0;; ++links) {
    struct stat named;
    if (Sys().fstatat(target->folder, target->name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
      // No file yet is a file to make; a link to nothing has nothing sound to write.
      if (errno == ENOENT) return links == 0 ? kDone : FailedWith(ProfileCause::kBadLink, ENOENT);
      return FailureOfErrno();
    }
    if (!S_ISLNK(named.st_mode)) return kDone;
    if (links == kMostLinks) return FailedWith(ProfileCause::kBadLink, ELOOP);
    if (ProfileOutcome trust = TrustLink(target->folder, named); trust.Failed()) return trust;
    std::string link;
    if (ProfileOutcome read = ReadLink(target->folder, target->name, &link); read.Failed()) return read;
    const size_t slash = link.rfind('/');
    const std::string name = slash == std::string::npos ? link : link.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : link.substr(0, slash));
    if (name.empty()) return FailedWith(ProfileCause::kIsDirectory);
    const bool absolute = link.front() == '/';
    const int next = OpenFolder(absolute ? AT_FDCWD : target->folder, folder);
    if (next < 0) return FailedWith(ProfileCause::kBadLink, errno);
    Sys().close(target->folder);
    target->folder = next;
    folderPath = absolute ? folder : folderPath + "/" + folder;
    target->name = name;
    target->full = folderPath + "/" + name;
  }
}

}  // namespace platform::provider
