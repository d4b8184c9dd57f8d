// The location rule of the profile file: computed once per process into the module's path buffer.
#include "profile/profile_path.h"

#include <cstdlib>
#include <cstring>

#include "base/text_copy.h"
#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "state/module_state.h"

static_assert(kProfilePathSize == kPathSize, "the module's path buffer is one platform path");

namespace {

// The Windows directory is asked with one byte less than the path buffer holds.
constexpr uint32_t kWindowsDirectoryQuerySize = kPathSize - 1;

}  // namespace

bool GetProfileDirectory(char* out) {
  out[0] = '\0';
  if (const char* fromEnvironment = std::getenv("KORVAINI")) {
    if (std::strlen(fromEnvironment) >= kPathSize) return false;
    CopyText(out, kPathSize, fromEnvironment);
    return true;
  }
  uint32_t length = platform::GetWindowsDirectoryA(out, kWindowsDirectoryQuerySize);
  // 0 is failure; a length at or past the size asked is the size the directory would need.
  if (length == 0 || length >= kWindowsDirectoryQuerySize) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool ComposeProfilePath(char* out, const char* directory, char separator) {
  size_t length = std::strlen(directory);
  bool hasSeparator = length > 0 && directory[length - 1] == separator;
  size_t needed = length + (hasSeparator ? 0 : 1) + std::strlen(kProfileFileName);
  out[0] = '\0';
  if (needed >= kPathSize) return false;
  const char separatorText[] = {separator, '\0'};
  CopyText(out, kPathSize, directory);
  if (!hasSeparator) AppendText(out, kPathSize, separatorText);
  AppendText(out, kPathSize, kProfileFileName);
  return true;
}

const char* GetProfilePath() {
  if (g_module.profilePathComputed || g_module.profilePath[0] != '\0') return g_module.profilePath;
  char directory[kPathSize];
  if (GetProfileDirectory(directory)) {
    ComposeProfilePath(g_module.profilePath, directory, platform::kPathSeparator);
  }
  g_module.profilePathComputed = true;
  return g_module.profilePath;
}

ProfileFileOverride::ProfileFileOverride(const char* path) {
  if (std::strlen(path) >= kPathSize) return;
  savedComputed_ = g_module.profilePathComputed;
  CopyText(saved_, sizeof saved_, g_module.profilePath);
  CopyText(g_module.profilePath, kPathSize, path);
  g_module.profilePathComputed = true;
  fits_ = true;
}

ProfileFileOverride::~ProfileFileOverride() {
  if (!fits_) return;
  CopyText(g_module.profilePath, kPathSize, saved_);
  g_module.profilePathComputed = savedComputed_;
}
