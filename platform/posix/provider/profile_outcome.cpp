// The texts of the profile causes (the one home of what the tools say about a profile call), failures
// read from errno, and the outcomes of this thread's last read and last write.
#include "platform/posix/provider/profile_outcome.h"

#include <pwd.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

thread_local ProfileOutcome t_lastRead;
thread_local ProfileOutcome t_lastWrite;

// "nobody (uid 65534)", or the number alone for a user without an entry.
std::string UserText(long uid) {
  std::string text;
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(4096);
  if (::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr)
    text.append(found->pw_name).append(" ");
  return text.append("(uid ").append(std::to_string(uid)).append(")");
}

}  // namespace

const char* ProfileCauseText(ProfileCause cause) {
  switch (cause) {
    case ProfileCause::kNone:
      return "no failure";
    case ProfileCause::kNoFileName:
      return "no profile file is named";
    case ProfileCause::kMissing:
      return "no such file";
    case ProfileCause::kSystemError:
      return "system error";
    case ProfileCause::kIsDirectory:
      return "a folder, not a file";
    case ProfileCause::kNotRegularFile:
      return "not a regular file (a FIFO, device or socket)";
    case ProfileCause::kUnreadable:
      return "not readable by this user";
    case ProfileCause::kTooLarge:
      return "too large for a profile (over 64 MiB)";
    case ProfileCause::kBadLink:
      return "a symbolic link that leads to no file";
    case ProfileCause::kForeignLink:
      return "a symbolic link owned by another user in a folder others can write: not followed";
    case ProfileCause::kNoFolder:
      return "its folder does not exist";
    case ProfileCause::kFolderNotWritable:
      return "folder not writable";
    case ProfileCause::kReadOnly:
      return "read-only (no write permission)";
    case ProfileCause::kNotOwner:
      return "owned by another user: only its owner or root may rewrite it (a rewrite would change its "
             "owner)";
    case ProfileCause::kOwnerNotKept:
      return "its owner and group cannot be kept by this user (a rewrite would change them)";
    case ProfileCause::kHardLinks:
      return "the file has other hard links (a rewrite would cut them off)";
    case ProfileCause::kDiskFull:
      return "disk full";
    case ProfileCause::kFileSizeLimit:
      return "over this process's file-size limit (ulimit -f)";
    case ProfileCause::kLocked:
      return "profile locked by another process";
    case ProfileCause::kLockFileUnopened:
      return "its lock file cannot be opened for writing";
    case ProfileCause::kForeignLockFile:
      return "its lock file is not one the writers made, and this user cannot replace it";
    case ProfileCause::kReplacesLockFile:
      return "its lock file is not one the writers made: the next write replaces it";
    case ProfileCause::kFolderLeftAside:
      return "a folder the writes leave under one of its temporary names";
    case ProfileCause::kUtf16Unreadable:
      return "UTF-16BE profile: its text cannot be read";
    case ProfileCause::kUtf16NotRewritable:
      return "UTF-16 profile: writing it would change its encoding";
    case ProfileCause::kLineBreak:
      return "a section, key or value cannot hold a line break";
    case ProfileCause::kKeyListedTwice:
      return "the section lists the key twice: it is left as it is (moving or renaming it would change its "
             "value)";
    case ProfileCause::kNewKeyTaken:
      return "the section already has a key of the new name: nothing is renamed";
    case ProfileCause::kKeyWithEquals:
      return "a key name cannot hold '=' (it would read back as another key)";
    case ProfileCause::kKeyLikeComment:
      return "a key name cannot start with ';' (it would read back as a comment)";
    case ProfileCause::kKeyLikeHeader:
      return "a key name cannot start with '[' (it would read back as a section header)";
    case ProfileCause::kSectionWithClose:
      return "a section name cannot hold ']' (it would read back cut at it)";
  }
  return "unknown failure";
}

std::string DescribeProfileOutcome(const ProfileOutcome& outcome) {
  // A system error, or a missing file, says it best in the system's own words.
  const bool bare = outcome.cause == ProfileCause::kSystemError || outcome.cause == ProfileCause::kMissing;
  if (bare && outcome.error != 0 && outcome.file.empty()) return std::strerror(outcome.error);
  std::string text = ProfileCauseText(outcome.cause);
  if (!outcome.file.empty()) text.append(" (").append(outcome.file).append(")");
  if (outcome.owner >= 0) text.append(", owned by ").append(UserText(outcome.owner));
  // A refused access is what the access causes' texts say already (and root, refused by the
  // provider's own rule, has no errno to show), so the same file reads the same for every user.
  const bool access = outcome.cause == ProfileCause::kUnreadable ||
                      outcome.cause == ProfileCause::kReadOnly ||
                      outcome.cause == ProfileCause::kFolderNotWritable;
  if (outcome.error != 0 && !(access && outcome.error == EACCES))
    text.append(": ").append(std::strerror(outcome.error));
  return text;
}

ProfileOutcome LastProfileReadOutcome() { return t_lastRead; }

ProfileOutcome LastProfileWriteOutcome() { return t_lastWrite; }

}  // namespace platform

namespace platform::provider {

ProfileOutcome FailureOfErrno(ProfileCause accessCause) {
  const int error = errno;
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return FailedWith(ProfileCause::kDiskFull, error);
    case EFBIG:  // the file-size limit, once SIGXFSZ is ignored
      return FailedWith(ProfileCause::kFileSizeLimit, error);
    case EACCES:
    case EPERM:
      return FailedWith(accessCause, error);
    case ELOOP:
      return FailedWith(ProfileCause::kBadLink, error);
    default:
      return FailedWith(ProfileCause::kSystemError, error);
  }
}

const ProfileOutcome& RecordRead(const ProfileOutcome& outcome) { return t_lastRead = outcome; }

const ProfileOutcome& RecordWrite(const ProfileOutcome& outcome) { return t_lastWrite = outcome; }

}  // namespace platform::provider
