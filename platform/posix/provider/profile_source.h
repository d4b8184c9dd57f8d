// Where a profile file is and what it holds now: path resolution, whole-file reads, and the parse
// cache that spares the resolution (some ten reads per call) from re-parsing an unchanged file.
#pragma once
#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/posix/provider/profile_outcome.h"
#include "platform/profile_text/profile_lines.h"

namespace platform::provider {

struct ProfilePath {
  std::string full;    // the path as opened
  std::string folder;  // the folder the file lies in ("." for a relative name without a folder)
  std::string name;    // the file's own name, without any folder
};

// A name without '/' lies in the Windows directory, as on Windows; null, "" and names ending in '/'
// name no file.
bool ResolveProfilePath(const char* file, ProfilePath* out);

// Why a file of this status is not read as a profile (a folder, no regular file, too large); kNone.
ProfileOutcome CheckReadableAsProfile(const struct stat& status);

// Reads the whole file name (relative to the folder descriptor dir) into bytes and its status: kNone,
// kMissing when there is no file, or why it could not be read. Only a regular file of at most
// kMaxProfileBytes is read; a FIFO is never waited on.
ProfileOutcome ReadWholeFile(int dir, const char* name, std::string* bytes, struct stat* status);
// The same for a file already open (from its first byte, whatever the descriptor's offset).
ProfileOutcome ReadOpenFile(int fd, std::string* bytes, struct stat* status);

// The parsed profile as the file is now, or null (with why) when it is missing or unreadable. The cached
// parse is used only while the file's identity (device, inode), size, mtime and ctime (ns) are unchanged, and
// only once the file is older than the file system's timestamp granularity, so that two changes in one
// clock tick cannot hide each other.
std::shared_ptr<const ParsedProfile> LoadProfile(const ProfilePath& path, ProfileOutcome* why);

// Drops this thread's snapshot of the profile (platform::ProfileSnapshot), so that its next read takes
// the file as it is now: after its own write, and under the writers' lock, whose reads must see what
// the last writer left.
void DropSnapshot();

// Drops the cached parse of a path, after the provider has replaced the file.
void ForgetProfile(const std::string& full);

}  // namespace platform::provider
