// Temporary file, metadata, flush and rename for the provider's writes.
#include "platform/posix/provider/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <vector>

#include "platform/posix/provider/extended_attributes.h"
#include "platform/posix/provider/file_modes.h"
#include "platform/posix/provider/system_calls.h"

namespace platform::provider {
namespace {

// Mode of a file the provider creates, before the umask: what any program's fopen would give.
constexpr mode_t kNewFileMode = 0666;

std::string TempPrefix(std::string_view name) {
  std::string prefix = ".";
  prefix.append(name).append(".tmp.");
  return prefix;
}

// Whether a folder entry is a temporary of name: the prefix, a process id, '.', a serial number.
bool IsTemp(std::string_view entry, std::string_view prefix) {
  if (entry.substr(0, prefix.size()) != prefix) return false;
  entry.remove_prefix(prefix.size());
  long pid = 0;
  auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), pid);
  if (error != std::errc() || end == entry.data() + entry.size() || *end != '.' || pid <= 0) return false;
  unsigned long serial = 0;
  auto [last, serialError] = std::from_chars(end + 1, entry.data() + entry.size(), serial);
  return serialError == std::errc() && last == entry.data() + entry.size();
}

ProfileOutcome WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t wrote = Sys().write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return FailureOfErrno();
    if (wrote == 0) return FailedWith(ProfileCause::kDiskFull, ENOSPC);  // no byte taken: no room
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return kDone;
}

// The old file's owner (where the writer may give it), extended attributes and exact mode, past the
// umask. Owner first: a change of owner clears setuid bits. The mode last: setting an access ACL sets
// the group bits, which the old mode then gives back as they were.
ProfileOutcome TakeOverMetadata(int from, int to, const struct stat& old) {
  struct stat made;
  if (Sys().fstat(to, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
    Sys().fchown(to, old.st_uid, old.st_gid);
  }
  if (!CopyExtendedAttributes(from, to) || Sys().fchmod(to, old.st_mode & kModeBits) != 0)
    return FailureOfErrno();
  return kDone;
}

// Puts the finished temporary in name's place: over the old file, or (no old file) only where there is
// still none, which renameat2 tells; file systems without that flag get a link and an unlink.
int PutInPlace(int folder, const std::string& temp, const std::string& name, bool replace) {
  if (replace) return Sys().renameat2(folder, temp.c_str(), folder, name.c_str(), 0);
  if (Sys().renameat2(folder, temp.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return -1;
  if (Sys().linkat(folder, temp.c_str(), folder, name.c_str(), 0) != 0) return -1;
  Sys().unlinkat(folder, temp.c_str(), 0);
  return 0;
}

}  // namespace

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
  std::vector<std::string> stale;
  while (const struct dirent* entry = ::readdir(dir)) {
    if (IsTemp(entry->d_name, prefix)) stale.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& temp : stale) Sys().unlinkat(folder, temp.c_str(), 0);
}

ProfileOutcome ReplaceFile(int folder, const std::string& name, std::string_view bytes, WriterLock* lock,
                           const struct stat* old, bool* raced) {
  static std::atomic<unsigned long> serial{0};
  *raced = false;
  const std::string temp = TempName(name, ::getpid(), ++serial);
  const mode_t mode = lock != nullptr ? (old->st_mode & kModeBits) : kNewFileMode;
  // Open for reading too: a next write that shares the lock reads the file through this descriptor.
  int fd = Sys().openat(folder, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return FailureOfErrno(ProfileCause::kFolderNotWritable);
  ProfileOutcome failure = kDone;
  if (lock != nullptr) failure = TakeOverMetadata(lock->File(), fd, *old);
  if (failure == kDone) failure = WriteAll(fd, bytes);
  if (failure == kDone && Sys().fsync(fd) != 0) failure = FailureOfErrno();
  struct stat made;
  if (failure == kDone && Sys().fstat(fd, &made) != 0) failure = FailureOfErrno();
  if (failure == kDone && PutInPlace(folder, temp, name, lock != nullptr) != 0) {
    // Without an old file, a name taken meanwhile, or a temporary removed by a writer that locked the
    // file meanwhile, means that another writer came first.
    *raced = lock == nullptr && (errno == EEXIST || errno == ENOENT);
    failure = FailureOfErrno(ProfileCause::kFolderNotWritable);
  }
  if (failure != kDone) {
    Sys().close(fd);
    Sys().unlinkat(folder, temp.c_str(), 0);
    return failure;
  }
  if (lock != nullptr) {
    lock->Adopt(fd);
  } else {
    Sys().close(fd);
  }
  Sys().fsync(folder);  // makes the rename itself durable; the file is already whole either way
  return kDone;
}

}  // namespace platform::provider
