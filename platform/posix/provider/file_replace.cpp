// Folder lock, temporary file, flush and rename for the provider's writes.
#include "platform/posix/provider/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <vector>

#include "platform/posix/provider/system_calls.h"

namespace platform::provider {
namespace {

// Bits of st_mode that the new file takes over from the old one: permissions, setuid/setgid, sticky.
constexpr mode_t kModeBits = 07777;
// Mode of a file the provider creates, before the umask: what any program's fopen would give.
constexpr mode_t kNewFileMode = 0666;

std::string TempPrefix(std::string_view name) {
  std::string prefix = ".";
  prefix.append(name).append(".tmp.");
  return prefix;
}

// The writer's pid from a temporary's name, or 0 when the name is not one of ours.
long TempOwner(std::string_view entry, std::string_view prefix) {
  if (entry.substr(0, prefix.size()) != prefix) return 0;
  entry.remove_prefix(prefix.size());
  long pid = 0;
  auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), pid);
  if (error != std::errc() || end == entry.data() + entry.size() || *end != '.' || pid <= 0) return 0;
  unsigned long serial = 0;
  auto [last, serialError] = std::from_chars(end + 1, entry.data() + entry.size(), serial);
  if (serialError != std::errc() || last != entry.data() + entry.size()) return 0;
  return pid;
}

// The folder lock this thread holds outermost, which its inner locks of the same folder share.
struct ThreadLock {
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
};
thread_local ThreadLock t_outerLock;

ProfileFailure WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t wrote = Sys().write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return FailureOfErrno();
    if (wrote == 0) return FailedWith(ProfileCause::kDiskFull, ENOSPC);  // no byte taken: no room
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return kDone;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
  fd_ = Sys().openat(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd_ < 0) {
    // A missing folder says all; a path through a file keeps the system's words.
    if (errno == ENOENT) {
      failure_ = FailedWith(ProfileCause::kNoFolder);
    } else {
      failure_ = errno == ENOTDIR ? FailedWith(ProfileCause::kNoFolder, errno)
                                  : FailureOfErrno(ProfileCause::kFolderNotWritable);
    }
    return;
  }
  // The folder's identity, not its spelling: "/x", "/x/." and a link to /x are one folder.
  struct stat status;
  if (Sys().fstat(fd_, &status) != 0) {
    failure_ = FailureOfErrno();
    return;
  }
  ThreadLock& outer = t_outerLock;
  if (outer.fd >= 0 && outer.device == status.st_dev && outer.inode == status.st_ino) {
    Sys().close(fd_);
    fd_ = outer.fd;
    held_ = shared_ = true;
    return;
  }
  int rc;
  do {
    rc = Sys().flock(fd_, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  held_ = rc == 0;
  if (!held_) failure_ = FailureOfErrno();
  if (held_ && outer.fd < 0) {
    outer = {fd_, status.st_dev, status.st_ino};
    outer_ = true;
  }
}

FolderLock::~FolderLock() {
  if (shared_) return;
  if (outer_) t_outerLock = ThreadLock{};
  if (fd_ >= 0) Sys().close(fd_);  // closing the only descriptor releases the lock
}

std::string TempName(std::string_view name, long pid, unsigned long n) {
  std::string temp = TempPrefix(name);
  temp.append(std::to_string(pid)).append(".").append(std::to_string(n));
  return temp;
}

void RemoveStaleTemps(int folder, std::string_view name) {
  int listing = ::dup(folder);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  ::rewinddir(dir);
  const std::string prefix = TempPrefix(name);
  const long self = ::getpid();
  std::vector<std::string> stale;
  while (const struct dirent* entry = ::readdir(dir)) {
    long pid = TempOwner(entry->d_name, prefix);
    if (pid == 0) continue;
    if (pid == self || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
      stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& temp : stale) Sys().unlinkat(folder, temp.c_str(), 0);
}

ProfileFailure ReplaceFile(int folder, const std::string& name, std::string_view bytes,
                           const struct stat* old) {
  static std::atomic<unsigned long> serial{0};
  const std::string temp = TempName(name, ::getpid(), ++serial);
  const mode_t mode = old != nullptr ? (old->st_mode & kModeBits) : kNewFileMode;
  int fd = Sys().openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return FailureOfErrno(ProfileCause::kFolderNotWritable);
  ProfileFailure failure;
  if (old != nullptr) {
    // Owner first (a change of owner clears setuid bits), then the exact mode, past the umask. Only a
    // privileged writer may give the file to someone else; otherwise the writer keeps it.
    struct stat made;
    if (Sys().fstat(fd, &made) == 0 && (made.st_uid != old->st_uid || made.st_gid != old->st_gid)) {
      Sys().fchown(fd, old->st_uid, old->st_gid);
    }
    if (Sys().fchmod(fd, mode) != 0) failure = FailureOfErrno();
  }
  if (failure == kDone) failure = WriteAll(fd, bytes);
  if (failure == kDone && Sys().fsync(fd) != 0) failure = FailureOfErrno();
  if (Sys().close(fd) != 0 && failure == kDone) failure = FailureOfErrno();
  if (failure == kDone && Sys().renameat(folder, temp.c_str(), folder, name.c_str()) != 0)
    failure = FailureOfErrno(ProfileCause::kFolderNotWritable);
  if (failure != kDone) {
    Sys().unlinkat(folder, temp.c_str(), 0);
    return failure;
  }
  Sys().fsync(folder);  // makes the rename itself durable; the file is already whole either way
  return kDone;
}

}  // namespace platform::provider
