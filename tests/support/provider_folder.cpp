// The names a test's folder holds besides its profile file and its lock file.
#include "tests/support/provider_folder.h"

#include <filesystem>

std::vector<std::string> ProviderFolder::Others() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    std::string name = entry.path().filename().string();
    if (name != "KORVA.INI" && name != ".KORVA.INI.lock") names.push_back(name);
  }
  return names;
}

bool ProviderFolder::HasLockFile() const { return std::filesystem::exists(lockPath_); }
