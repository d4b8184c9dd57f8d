// Path resolution, whole-file reads and the parse cache of the provider.
#include "platform/posix/provider/profile_source.h"

#include <fcntl.h>
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/provider/system_calls.h"

namespace platform::provider {
namespace {

// Folder text of the Windows directory: a path, at most 259 characters and a NUL, as on Windows.
constexpr size_t kWindowsDirectoryBytes = 260;
// How many profile files keep a parse in the cache; the library uses one, its tools a few.
constexpr size_t kCacheEntries = 8;
// A file changed less than this long before it was read may change again within the same timestamp:
// ten times the coarsest kernel clock tick (HZ=100).
constexpr int64_t kTimestampMarginNs = 100'000'000;
// Growth of the read buffer for a file that grows while it is read; the first read asks for one byte
// more than fstat reports, so the usual file is read whole without zero-filling a spare chunk.
constexpr size_t kReadChunk = size_t{64} * 1024;

int64_t Nanoseconds(const struct timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

struct CacheEntry {
  std::string full;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t mtime = 0;
  int64_t ctime = 0;
  uint64_t lastUse = 0;
  std::shared_ptr<const ParsedProfile> parsed;
};

bool SameFile(const CacheEntry& entry, const struct stat& s) {
  return entry.device == s.st_dev && entry.inode == s.st_ino && entry.size == s.st_size &&
         entry.mtime == Nanoseconds(s.st_mtim) && entry.ctime == Nanoseconds(s.st_ctim);
}

struct Cache {
  std::mutex mutex;
  std::vector<CacheEntry> entries;
  uint64_t clock = 0;

  CacheEntry* Find(const std::string& full) {
    for (CacheEntry& entry : entries) {
      if (entry.full == full) return &entry;
    }
    return nullptr;
  }

  CacheEntry& Slot(const std::string& full) {
    // Returned as a non-const reference to the caller's cache slot, so it cannot point to const.
    // cppcheck-suppress constVariable
    if (CacheEntry* found = Find(full)) return *found;
    if (entries.size() < kCacheEntries) return entries.emplace_back();
    CacheEntry* oldest = &entries.front();
    for (CacheEntry& entry : entries) {
      if (entry.lastUse < oldest->lastUse) oldest = &entry;
    }
    return *oldest;
  }
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// This thread's snapshot (see platform::ProfileSnapshot): the file its first read named, and what that
// read found, a parse or a failure.
struct Snapshot {
  int depth = 0;
  bool taken = false;
  std::string full;
  std::shared_ptr<const ParsedProfile> parsed;
  ProfileOutcome why;
};

thread_local Snapshot t_snapshot;

// What a read of full found, kept when this thread has a snapshot open and none taken yet.
std::shared_ptr<const ParsedProfile> Keep(const std::string& full,
                                          std::shared_ptr<const ParsedProfile> parsed,
                                          const ProfileOutcome& why) {
  if (t_snapshot.depth > 0 && !t_snapshot.taken) t_snapshot = {t_snapshot.depth, true, full, parsed, why};
  return parsed;
}

}  // namespace

bool ResolveProfilePath(const char* file, ProfilePath* out) {
  if (file == nullptr || file[0] == '\0') return false;
  std::string full = file;
  if (full.back() == '/') return false;
  size_t slash = full.rfind('/');
  if (slash == std::string::npos) {
    char folder[kWindowsDirectoryBytes];
    uint32_t length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return false;
    out->folder.assign(folder, length);
    out->name = full;
    out->full = out->folder + "/" + full;
    return true;
  }
  out->folder = slash == 0 ? "/" : full.substr(0, slash);
  out->name = full.substr(slash + 1);
  out->full = std::move(full);
  return true;
}

// Why a file that was opened is not read: it is no regular file, or too large.
ProfileOutcome CheckReadableAsProfile(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return FailedWith(ProfileCause::kIsDirectory);
  if (!S_ISREG(status.st_mode)) return FailedWith(ProfileCause::kNotRegularFile);
  if (static_cast<uint64_t>(status.st_size) > kMaxProfileBytes) return FailedWith(ProfileCause::kTooLarge);
  return kDone;
}

ProfileOutcome ReadWholeFile(int dir, const char* name, std::string* bytes, struct stat* status) {
  // Non-blocking, so that a FIFO put where the profile should be cannot hang the caller.
  int fd = Sys().openat(dir, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FailedWith(ProfileCause::kMissing, errno);
    if (errno == ENXIO) return FailedWith(ProfileCause::kNotRegularFile, errno);  // a socket, a device
    return FailureOfErrno(ProfileCause::kUnreadable);
  }
  ProfileOutcome outcome = ReadOpenFile(fd, bytes, status);
  Sys().close(fd);
  return outcome;
}

ProfileOutcome ReadOpenFile(int fd, std::string* bytes, struct stat* status) {
  if (Sys().fstat(fd, status) != 0) return FailureOfErrno();
  if (ProfileOutcome kind = CheckReadableAsProfile(*status); kind.Failed()) return kind;
  bytes->clear();
  bytes->resize(static_cast<size_t>(status->st_size) + 1);
  size_t used = 0;
  for (;;) {
    if (used == bytes->size()) {
      if (used > kMaxProfileBytes) return FailedWith(ProfileCause::kTooLarge);
      bytes->resize(used + kReadChunk);
    }
    ssize_t got = Sys().pread(fd, bytes->data() + used, bytes->size() - used, static_cast<off_t>(used));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FailureOfErrno(ProfileCause::kUnreadable);
    if (got == 0) {
      bytes->resize(used);
      return used > kMaxProfileBytes ? FailedWith(ProfileCause::kTooLarge) : kDone;
    }
    used += static_cast<size_t>(got);
  }
}

std::shared_ptr<const ParsedProfile> LoadProfile(const ProfilePath& path, ProfileOutcome* why) {
  if (t_snapshot.taken && t_snapshot.full == path.full) {
    *why = t_snapshot.why;
    return t_snapshot.parsed;
  }
  Cache& cache = TheCache();
  struct stat now;
  if (Sys().fstatat(AT_FDCWD, path.full.c_str(), &now, 0) != 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    *why = missing ? FailedWith(ProfileCause::kMissing, errno) : FailureOfErrno(ProfileCause::kUnreadable);
    return Keep(path.full, nullptr, *why);
  }
  *why = kDone;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (CacheEntry* entry = cache.Find(path.full);
        entry != nullptr && entry->parsed && SameFile(*entry, now)) {
      entry->lastUse = ++cache.clock;
      return Keep(path.full, entry->parsed, *why);
    }
  }
  struct timespec readStart {};
  clock_gettime(CLOCK_REALTIME, &readStart);
  std::string bytes;
  struct stat status {};
  *why = ReadWholeFile(AT_FDCWD, path.full.c_str(), &bytes, &status);
  if (*why != kDone) return Keep(path.full, nullptr, *why);
  auto parsed = Keep(path.full, std::make_shared<const ParsedProfile>(ParseProfile(std::move(bytes))), *why);

  const int64_t newest = std::max(Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim));
  std::lock_guard<std::mutex> lock(cache.mutex);
  CacheEntry& entry = cache.Slot(path.full);
  entry.full = path.full;
  entry.lastUse = ++cache.clock;
  if (newest + kTimestampMarginNs > Nanoseconds(readStart)) {
    entry.parsed.reset();  // too young to vouch for: read again next time
    return parsed;
  }
  entry.device = status.st_dev;
  entry.inode = status.st_ino;
  entry.size = status.st_size;
  entry.mtime = Nanoseconds(status.st_mtim);
  entry.ctime = Nanoseconds(status.st_ctim);
  entry.parsed = parsed;
  return parsed;
}

void DropSnapshot() {
  if (t_snapshot.taken) t_snapshot = {t_snapshot.depth, false, "", nullptr, {}};
}

void ForgetProfile(const std::string& full) {
  if (t_snapshot.full == full) DropSnapshot();
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (CacheEntry* entry = cache.Find(full)) entry->parsed.reset();
}

}  // namespace platform::provider

namespace platform {

ProfileSnapshot::ProfileSnapshot() { ++provider::t_snapshot.depth; }

ProfileSnapshot::~ProfileSnapshot() {
  if (--provider::t_snapshot.depth == 0) provider::t_snapshot = {};
}

}  // namespace platform
