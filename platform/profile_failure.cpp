// The texts of the profile failure causes: the one home of what the tools say about a failed call.
#include "platform/profile_failure.h"

#include <cerrno>
#include <cstring>

namespace platform {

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
    case ProfileCause::kNoFolder:
      return "its folder does not exist";
    case ProfileCause::kFolderNotWritable:
      return "folder not writable";
    case ProfileCause::kReadOnly:
      return "read-only (no write permission)";
    case ProfileCause::kHardLinks:
      return "the file has other hard links (a rewrite would cut them off)";
    case ProfileCause::kDiskFull:
      return "disk full";
    case ProfileCause::kLocked:
      return "profile locked by another process";
    case ProfileCause::kUtf16Unreadable:
      return "UTF-16BE profile: its text cannot be read";
    case ProfileCause::kUtf16NotRewritable:
      return "UTF-16 profile: writing it would change its encoding";
    case ProfileCause::kLineBreak:
      return "a section, key or value cannot hold a line break";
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

std::string DescribeProfileFailure(const ProfileFailure& failure) {
  // A system error, or a missing file, says it best in the system's own words.
  const bool bare = failure.cause == ProfileCause::kSystemError || failure.cause == ProfileCause::kMissing;
  if (bare && failure.error != 0) return std::strerror(failure.error);
  std::string text = ProfileCauseText(failure.cause);
  // A refused access is what the access causes' texts say already (and root, refused by the
  // provider's own rule, has no errno to show), so the same file reads the same for every user.
  const bool access = failure.cause == ProfileCause::kUnreadable ||
                      failure.cause == ProfileCause::kReadOnly ||
                      failure.cause == ProfileCause::kFolderNotWritable;
  if (failure.error != 0 && !(access && failure.error == EACCES))
    text.append(": ").append(std::strerror(failure.error));
  return text;
}

}  // namespace platform
