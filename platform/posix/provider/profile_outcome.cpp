// The profile outcomes in words (with user names and errno's texts), failures read from errno, and the
// outcomes of this thread's last read and last write.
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

ProfileOutcome ProfileReadOutcome(const char*) { return t_lastRead; }

ProfileOutcome ProfileWriteOutcome(const char*) { return t_lastWrite; }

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
