// Temporary file, metadata, flush and rename for the provider's writes.
#include "platform/posix/provider/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <time.h>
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
// How many folders deep RemoveOwnFolder goes; deeper ones are left, and the folders around them.
constexpr int kDeepestOwnFolder = 16;

// The names in the open folder, "." and ".." aside, read through a descriptor of their own.
std::vector<std::string> NamesIn(int folder) {
  std::vector<std::string> names;
  const int listing = ::dup(folder);
  if (listing < 0) return names;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return names;
  }
  ::rewinddir(dir);
  while (const struct dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName != "." && entryName != "..") names.emplace_back(entryName);
  }
  ::closedir(dir);
  return names;
}

// RemoveOwnFolder at depth folders below the first.
bool RemoveOwnFolderAt(int parent, const char* name, int depth) {
  if (depth > kDeepestOwnFolder) return false;
  const int fd = Sys().openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) return false;
  struct stat status;
  const bool own = Sys().fstat(fd, &status) == 0 && status.st_uid == ::geteuid();
  if (own) {
    for (const std::string& entry : NamesIn(fd)) {
      if (Sys().unlinkat(fd, entry.c_str(), 0) != 0 && errno == EISDIR)
        RemoveOwnFolderAt(fd, entry.c_str(), depth + 1);
    }
  }
  Sys().close(fd);
  return own && Sys().unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

std::string TempPrefix(std::string_view name) {
  std::string prefix = ".";
  prefix.append(name).append(".tmp.");
  return prefix;
}

// The hexadecimal digits of a temporary's tag.
constexpr size_t kTagDigits = 16;
// Names tried before giving up: only a planted name is ever taken, and each try draws a fresh one.
constexpr int kTempTries = 16;

// Whether a folder entry is a temporary of name: the prefix and a tag of 16 hexadecimal digits, or the
// prefix, a process id, '.' and a serial number (the form other versions of the library use).
bool IsTemp(std::string_view entry, std::string_view prefix) {
  if (entry.substr(0, prefix.size()) != prefix) return false;
  entry.remove_prefix(prefix.size());
  if (entry.size() == kTagDigits && entry.find_first_not_of("0123456789abcdef") == std::string_view::npos)
    return true;
  long pid = 0;
  auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), pid);
  if (error != std::errc() || end == entry.data() + entry.size() || *end != '.' || pid <= 0) return false;
  unsigned long serial = 0;
  auto [last, serialError] = std::from_chars(end + 1, entry.data() + entry.size(), serial);
  return serialError == std::errc() && last == entry.data() + entry.size();
}

// 64 bits nobody can foresee: from the kernel's random source, or, where it cannot give them, from the
// clock, the process and a counter (still unique in this process, and tried exclusively anyway).
uint64_t UnforeseeableTag() {
  uint64_t tag = 0;
  if (::getrandom(&tag, sizeof tag, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof tag)) return tag;
  static std::atomic<uint64_t> serial{0};
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (static_cast<uint64_t>(now.tv_nsec) << 32) ^ static_cast<uint64_t>(now.tv_sec) ^
         (static_cast<uint64_t>(::getpid()) << 16) ^ (++serial * 0x9E3779B97F4A7C15u);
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

// The old file's owner and group, extended attributes and exact mode, past the umask. Owner first: a
// change of owner clears setuid bits. The mode last: setting an access ACL sets the group bits, which
// the old mode then gives back as they were. An owner or group this writer may not give fails the write
// rather than change the file's.
ProfileOutcome TakeOverMetadata(int from, int to, const struct stat& old) {
  struct stat made;
  if (Sys().fstat(to, &made) != 0) return FailureOfErrno();
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
      Sys().fchown(to, old.st_uid, old.st_gid) != 0)
    return {ProfileCause::kOwnerNotKept, errno, static_cast<long>(old.st_uid)};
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

std::string TempName(std::string_view name, uint64_t tag) {
  std::string temp = TempPrefix(name);
  char digits[kTagDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(tag));
  return temp.append(digits);
}

int MakeTemp(int folder, std::string_view name, int flags, mode_t mode, std::string* temp) {
  for (int tries = 0; tries < kTempTries; ++tries) {
    *temp = TempName(name, UnforeseeableTag());
    const int fd =
        Sys().openat(folder, temp->c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

std::vector<std::string> TempsIn(int folder, std::string_view name) {
  const std::string prefix = TempPrefix(name);
  std::vector<std::string> temps = NamesIn(folder);
  std::erase_if(temps, [&prefix](const std::string& entry) { return !IsTemp(entry, prefix); });
  return temps;
}

void RemoveStaleTemps(int folder, std::string_view name) {
  for (const std::string& entry : TempsIn(folder, name)) {
    if (Sys().unlinkat(folder, entry.c_str(), 0) != 0 && errno == EISDIR)
      RemoveOwnFolder(folder, entry.c_str());
  }
}

bool RemoveOwnFolder(int parent, const char* name) { return RemoveOwnFolderAt(parent, name, 0); }

ProfileOutcome ReplaceFile(int folder, const std::string& name, std::string_view bytes, int old,
                           const struct stat* oldStatus, int* made, bool* raced) {
  *raced = false;
  *made = -1;
  const bool replace = old >= 0;
  const mode_t mode = replace ? (oldStatus->st_mode & kModeBits) : kNewFileMode;
  // Open for reading too: a next write that shares the lock reads the file through this descriptor.
  std::string temp;
  int fd = MakeTemp(folder, name, O_RDWR, mode, &temp);
  if (fd < 0) return FailureOfErrno(ProfileCause::kFolderNotWritable);
  ProfileOutcome failure = kDone;
  if (replace) failure = TakeOverMetadata(old, fd, *oldStatus);
  if (failure == kDone) failure = WriteAll(fd, bytes);
  if (failure == kDone && Sys().fsync(fd) != 0) failure = FailureOfErrno();
  struct stat written;
  if (failure == kDone && Sys().fstat(fd, &written) != 0) failure = FailureOfErrno();
  if (failure == kDone && PutInPlace(folder, temp, name, replace) != 0) {
    // Without an old file, a name taken meanwhile, or a temporary removed by a writer that locked the
    // file meanwhile, means that another writer came first.
    *raced = !replace && (errno == EEXIST || errno == ENOENT);
    failure = FailureOfErrno(ProfileCause::kFolderNotWritable);
  }
  if (failure != kDone) {
    Sys().close(fd);
    Sys().unlinkat(folder, temp.c_str(), 0);
    return failure;
  }
  if (replace) {
    *made = fd;
  } else {
    Sys().close(fd);
  }
  Sys().fsync(folder);  // makes the rename itself durable; the file is already whole either way
  return kDone;
}

}  // namespace platform::provider
