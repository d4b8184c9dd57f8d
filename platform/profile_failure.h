// Why a profile read or write failed: one list of causes and one table of their texts. The Windows
// profile functions say no more than a bool; the Linux provider keeps the cause of this thread's last
// call so that its tools can tell a person the true reason (a FIFO, a full disk, a lock) rather than
// guess it from the outside. Linux build only, as the tools are.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

enum class ProfileCause : uint8_t {
  kNone,                // the call read or wrote the file
  kNoFileName,          // a null or empty name, or one ending in '/': no file is named
  kMissing,             // a read found no file and answered with defaults (error: ENOENT and kin)
  kSystemError,         // a system call failed; error says why
  kIsDirectory,         // the name is a folder
  kNotRegularFile,      // a FIFO, device or socket: never opened for a profile's text
  kUnreadable,          // the file may not be read (error: EACCES and kin)
  kTooLarge,            // beyond the largest profile the provider reads
  kBadLink,             // a symbolic link that leads nowhere (dangling, looping)
  kNoFolder,            // the folder the file would lie in does not exist
  kFolderNotWritable,   // the folder takes no new file, so the file cannot be replaced
  kReadOnly,            // the file has no write permission for the writer (or none at all, root too)
  kHardLinks,           // the file has other hard links, which a replacement would cut off
  kDiskFull,            // no room left: full disk, quota, file-size limit
  kLocked,              // another writer holds the profile's lock past the time limit
  kUtf16Unreadable,     // a UTF-16BE file: its text is not read (it reads as empty)
  kUtf16NotRewritable,  // a UTF-16 file that would not come back byte for byte if written
  kLineBreak,           // a section, key or value with a line break: it would write lines of its own
  // Names that the write stores but that read back as something else. The Windows functions write
  // them as given; the tools refuse them (see CheckNamesReadBack).
  kKeyWithEquals,     // a key with '=' reads back as a shorter key whose value holds the rest
  kKeyLikeComment,    // a key starting with ';' reads back as a comment line
  kKeyLikeHeader,     // a key starting with '[' reads back as a section header
  kSectionWithClose,  // a section with ']' reads back cut at it
};

struct ProfileFailure {
  ProfileCause cause = ProfileCause::kNone;
  int error = 0;  // the errno of the system call that failed, 0 when the cause says it all

  bool operator==(const ProfileFailure&) const = default;
  bool Failed() const { return cause != ProfileCause::kNone && cause != ProfileCause::kMissing; }
};

// The text of a cause, e.g. "disk full" (the one home of these texts).
const char* ProfileCauseText(ProfileCause cause);

// The reason as a person reads it: the cause's text, then the system's own words for error, if any
// ("disk full: No space left on device").
std::string DescribeProfileFailure(const ProfileFailure& failure);

// How this thread's last profile call (GetPrivateProfileStringA, GetPrivateProfileIntA,
// GetProfileEncoding, WritePrivateProfileStringA) went. A read that found no file gives kMissing; a
// read that succeeded, kNone.
ProfileFailure LastProfileFailure();

// How this thread's last WritePrivateProfileStringA went, however many reads came after it.
ProfileFailure LastProfileWriteFailure();

// Whether a section and key, written as given, read back as the same names: kNone, or the cause that
// makes them read back as something else (a line break, '=' in the key, ...). The write itself keeps
// the Windows behaviour and stores them (line breaks excepted); the tools refuse them first.
ProfileFailure CheckNamesReadBack(const char* section, const char* key);

}  // namespace platform
