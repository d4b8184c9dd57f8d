// Scratch folders named by a random number and made at once, so two programs never share one.
#include "tests/support/scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

std::string MakeScratchFolder(const std::string& prefix) {
  std::error_code error;
  const fs::path parent = fs::temp_directory_path(error);
  if (error) return "";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = parent / (prefix + std::to_string(random()));
    if (fs::create_directory(folder, error)) return folder.string();  // false: it was there already
    if (error) return "";
  }
  return "";
}

namespace {

void RemoveProcessScratchFolder() {
  std::error_code ignored;
  fs::remove_all(ProcessScratchFolder(), ignored);
}

}  // namespace

const std::string& ProcessScratchFolder() {
  // Never destroyed: the removal at exit may run after the static destructors.
  static const std::string* folder = [] {
    auto* made = new std::string(MakeScratchFolder("qlogin-scratch-"));
    if (made->empty()) {
      std::fputs("cannot make a scratch folder under the temporary folder\n", stderr);
      std::abort();
    }
    std::atexit(RemoveProcessScratchFolder);
    return made;
  }();
  return *folder;
}
