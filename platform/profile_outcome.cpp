// The texts of the profile causes: the one home of what the tools say about a profile call.
#include "platform/profile_outcome.h"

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

}  // namespace platform
