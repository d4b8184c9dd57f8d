// The profile outcomes on Windows, whose profile functions keep no record of why a call failed: the
// tools are told what the file is now (missing, a folder, read-only, refused to this user), found by
// opening it as the functions would. Nothing here is kept between calls.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/profile_outcome.h"

namespace platform {
namespace {

bool NoFile(const char* file) { return file == nullptr || file[0] == '\0'; }

// The system's own words for an error code, without the line break it ends with.
std::string SystemText(DWORD code) {
  char text[512] = {};
  const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, text, sizeof text, nullptr);
  std::string words(text, length);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
    words.pop_back();
  return words.empty() ? "error " + std::to_string(code) : words;
}

// A missing folder is a missing file to a read, which answers with defaults, and no place to a write.
ProfileOutcome FailureOfCode(DWORD code, ProfileCause refused, bool write) {
  const int error = static_cast<int>(code);
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
      return {ProfileCause::kMissing, error};
    case ERROR_PATH_NOT_FOUND:
      return write ? ProfileOutcome{ProfileCause::kNoFolder} : ProfileOutcome{ProfileCause::kMissing, error};
    case ERROR_ACCESS_DENIED:
      return {refused, error};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return {ProfileCause::kLocked, error};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {ProfileCause::kDiskFull, error};
    default:
      return {ProfileCause::kSystemError, error};
  }
}

// What a call with this access meets at file: kNone when it may open the file, or why not.
ProfileOutcome OpenOutcome(const char* file, DWORD access, ProfileCause refused) {
  if (NoFile(file)) return {ProfileCause::kNoFileName};
  const DWORD attributes = ::GetFileAttributesA(file);
  const bool write = access != GENERIC_READ;
  if (attributes == INVALID_FILE_ATTRIBUTES) return FailureOfCode(::GetLastError(), refused, write);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {ProfileCause::kIsDirectory};
  if (write && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return {ProfileCause::kReadOnly};
  HANDLE handle = ::CreateFileA(file, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FailureOfCode(::GetLastError(), refused, write);
  ::CloseHandle(handle);
  return {};
}

}  // namespace

std::string DescribeProfileOutcome(const ProfileOutcome& outcome) {
  // A missing file in the C runtime's words, as on Linux; a system error in the system's own.
  if (outcome.cause == ProfileCause::kMissing && outcome.file.empty()) return std::strerror(ENOENT);
  const bool bare = outcome.cause == ProfileCause::kSystemError;
  if (bare && outcome.error != 0 && outcome.file.empty())
    return SystemText(static_cast<DWORD>(outcome.error));
  std::string text = ProfileCauseText(outcome.cause);
  if (!outcome.file.empty()) text.append(" (").append(outcome.file).append(")");
  // A refused access is what the access causes' texts say already.
  const bool access = outcome.cause == ProfileCause::kUnreadable || outcome.cause == ProfileCause::kReadOnly;
  if (outcome.error != 0 && !(access && outcome.error == ERROR_ACCESS_DENIED))
    text.append(": ").append(SystemText(static_cast<DWORD>(outcome.error)));
  return text;
}

ProfileOutcome ProfileReadOutcome(const char* file) {
  return OpenOutcome(file, GENERIC_READ, ProfileCause::kUnreadable);
}

ProfileOutcome ProfileWriteOutcome(const char* file) { return ProbeProfileWrite(file); }

ProfileOutcome ProbeProfileWrite(const char* file) {
  ProfileOutcome outcome = OpenOutcome(file, GENERIC_READ | GENERIC_WRITE, ProfileCause::kReadOnly);
  // A missing file is made by the write, when its folder is there.
  return outcome.cause == ProfileCause::kMissing ? ProfileOutcome{} : outcome;
}

std::vector<ProfileOutcome> FoldersLeftAside(const char*) { return {}; }

}  // namespace platform
