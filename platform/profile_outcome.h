// How a profile call went: a success or the cause of its failure, with one table of the causes' texts.
// The Windows profile functions say no more than a bool; the tools ask the platform for the true reason
// (a FIFO, a full disk, a lock, a read-only file) so that they can tell a person rather than guess it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class ProfileCause : uint8_t {
  kNone,               // the call read or wrote the file
  kNoFileName,         // a null or empty name, or one ending in '/': no file is named
  kMissing,            // a read found no file and answered with defaults (error: ENOENT and kin)
  kSystemError,        // a system call failed; error says why
  kIsDirectory,        // the name is a folder
  kNotRegularFile,     // a FIFO, device or socket: never opened for a profile's text
  kUnreadable,         // the file may not be read (error: EACCES and kin)
  kTooLarge,           // beyond the largest profile the provider reads (also a write that would make it so)
  kBadLink,            // a symbolic link that leads nowhere (dangling, looping)
  kForeignLink,        // a symbolic link owned by another user (owner) in a folder others can write
  kNoFolder,           // the folder the file would lie in does not exist
  kFolderNotWritable,  // the folder takes no new file, so the file cannot be replaced
  kReadOnly,           // the file has no write permission for the writer (or none at all, root too)
  kNotOwner,           // owned by another user (owner): a rewrite would make it the writer's
  kOwnerNotKept,       // the writer may not give the rewritten file the profile's owner and group (owner)
  kHardLinks,          // the file has other hard links, which a replacement would cut off
  kDiskFull,           // no room left: full disk, quota
  kFileSizeLimit,      // the process's file-size limit (ulimit -f)
  kLocked,             // another writer holds the profile's lock past the time limit
  kLockFileUnopened,   // the lock file (file) cannot be opened for writing (error says why)
  kForeignLockFile,    // the lock file (file) is not one the writers made, and this writer may not replace it
  kReplacesLockFile,   // no failure: a write would replace the lock file (file), one the writers did not make
  kFolderLeftAside,    // no failure: a folder (file, owner's) under a temporary name, which the writes leave
  kUtf16Unreadable,    // a UTF-16BE file: its text is not read (it reads as empty)
  kUtf16NotRewritable,  // a UTF-16 file that would not come back byte for byte if written
  kLineBreak,           // a section, key or value with a line break: it would write lines of its own
  kKeyListedTwice,      // a key the section lists twice: moving or renaming it would change what it reads
  kNewKeyTaken,         // a rename onto a name the section already has: one of the two would be hidden
  // Names that the write stores but that read back as something else. The Windows functions write
  // them as given; the tools refuse them (see CheckNamesReadBack).
  kKeyWithEquals,     // a key with '=' reads back as a shorter key whose value holds the rest
  kKeyLikeComment,    // a key starting with ';' reads back as a comment line
  kKeyLikeHeader,     // a key starting with '[' reads back as a section header
  kSectionWithClose,  // a section with ']' reads back cut at it
};

// The outcome of one profile call or step: kNone when it went through.
struct ProfileOutcome {
  ProfileOutcome() = default;
  // Implicit, so that a cause alone, or {cause, errno}, reads as the outcome it names.
  // cppcheck-suppress noExplicitConstructor
  ProfileOutcome(ProfileCause why, int errorNumber = 0, long user = -1, std::string concerned = {})  // NOLINT
      : cause(why), error(errorNumber), owner(user), file(std::move(concerned)) {}

  ProfileCause cause = ProfileCause::kNone;
  int error = 0;     // the system's code for the call that failed (errno; on Windows GetLastError), 0 none
  long owner = -1;   // the user a cause names (a link's or lock file's owner, the profile's), -1 none
  std::string file;  // the file a cause concerns when it is not the profile itself (its lock file)

  bool operator==(const ProfileOutcome&) const = default;
  bool Failed() const {
    return cause != ProfileCause::kNone && cause != ProfileCause::kMissing &&
           cause != ProfileCause::kReplacesLockFile && cause != ProfileCause::kFolderLeftAside;
  }
};

// The text of a cause, e.g. "disk full" (the one home of these texts).
const char* ProfileCauseText(ProfileCause cause);

// The reason as a person reads it: the cause's text, the file and user it concerns, then the system's
// own words for error, if any ("disk full: No space left on device").
std::string DescribeProfileOutcome(const ProfileOutcome& outcome);

// How this thread's last read of file went: kMissing for a read that found no file, kNone for one that
// read it. On Linux the provider's own record of the read; on Windows, whose functions keep none, what
// the file is now (missing, a folder, not readable by this user).
ProfileOutcome ProfileReadOutcome(const char* file);

// Why this thread's last write of file failed (kNone when it went through). On Linux the provider's own
// record, however many reads came after it; on Windows what a write would meet now (the write probe).
ProfileOutcome ProfileWriteOutcome(const char* file);

// Whether a write of the profile file would go through now, and if not why, without changing anything.
// A missing file that a write would make gives kNone; on Linux a lock file that the write would replace
// (one the writers did not make) gives kReplacesLockFile, naming it and its owner. What can change
// between the probe and a write (another writer holding the lock, a full disk) is not foreseen.
ProfileOutcome ProbeProfileWrite(const char* file);

// The folders under the temporary names of the profile file that the writes leave where they are (on
// Linux a folder another user put at the lock file's name, which a replacement moved aside, is never
// emptied): kFolderLeftAside for each, naming it and its owner. None where the file's folder cannot be
// opened, and none on Windows, whose writes put nothing aside.
std::vector<ProfileOutcome> FoldersLeftAside(const char* file);

// Whether a section and key, written as given, read back as the same names: kNone, or the cause that
// makes them read back as something else (a line break, '=' in the key, ...). The write itself keeps
// the Windows behaviour and stores them (line breaks excepted); the tools refuse them first.
ProfileOutcome CheckNamesReadBack(const char* section, const char* key);

}  // namespace platform

namespace platform::provider {

// How the provider's steps say why they failed: each returns a ProfileOutcome, kDone when it went
// through.
inline const ProfileOutcome kDone{};

inline ProfileOutcome FailedWith(ProfileCause cause, int error = 0) { return {cause, error}; }

}  // namespace platform::provider
