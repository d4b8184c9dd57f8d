// The check's parse on Windows, whose profile functions parse the file themselves: its bytes are read
// here once and parsed with Windows' line rules.
#include "cli/profile_text_file.h"

#include <windows.h>

std::shared_ptr<const platform::provider::ParsedProfile> LoadProfileText(const std::string& path,
                                                                         platform::ProfileOutcome* why) {
  *why = platform::ProfileReadOutcome(path.c_str());
  if (why->cause != platform::ProfileCause::kNone) return nullptr;
  HANDLE file =
      ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *why = {platform::ProfileCause::kSystemError, static_cast<int>(::GetLastError())};
    return nullptr;
  }
  std::string bytes;
  char block[65536];
  DWORD got = 0;
  BOOL read = FALSE;
  while ((read = ::ReadFile(file, block, sizeof block, &got, nullptr)) != FALSE && got > 0 &&
         bytes.size() <= platform::provider::kMaxProfileBytes)
    bytes.append(block, got);
  const DWORD error = ::GetLastError();
  ::CloseHandle(file);
  if (read == FALSE) {
    *why = {platform::ProfileCause::kSystemError, static_cast<int>(error)};
    return nullptr;
  }
  if (bytes.size() > platform::provider::kMaxProfileBytes) {
    *why = platform::ProfileCause::kTooLarge;
    return nullptr;
  }
  return std::make_shared<const platform::provider::ParsedProfile>(
      platform::provider::ParseProfile(std::move(bytes)));
}
