// A profile folder per test program: made before the first test, removed after the last.
#include "profile_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {

// Empty until the environment's SetUp runs; ProfileFolder and ProfileFile both read it, so neither
// has a folder before the first test.
std::string g_folder;

class ProfileFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::random_device random;
    // The random number gives each run its own folder name, so two test programs running at once
    // are unlikely to share a profile folder.
    fs::path folder = fs::temp_directory_path() / ("qlogin-profile-" + std::to_string(random()));
    fs::create_directories(folder);
    g_folder = folder.string();
    // Pointing KORVAINI at the folder makes the library's profile path, KORVA.INI, resolve inside
    // it.
    SetVariable("KORVAINI", g_folder.c_str());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(g_folder, ignored);
  }
};

// Registering during static initialisation lets gtest run SetUp before the first test and TearDown
// after the last; the pointer is kept only so the call runs.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ProfileFolderEnvironment);

}  // namespace

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  // The Windows runtime removes a variable that is set to an empty value, so null unsets it here
  // too.
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

const std::string& ProfileFolder() { return g_folder; }

std::string ProfileFile() { return (fs::path(g_folder) / "KORVA.INI").string(); }

void WriteProfile(const std::string& bytes) {
  // The stamp starts an hour in the past and advances 2 seconds per write, so consecutive writes
  // never share a modification time, even on file systems with coarse time resolution.
  static auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(1);
  {
    std::ofstream file(ProfileFile(), std::ios::binary | std::ios::trunc);
    file << bytes;
  }
  stamp += std::chrono::seconds(2);
  fs::last_write_time(ProfileFile(), stamp);
}

std::string ReadProfile() {
  std::ifstream file(ProfileFile(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void RemoveProfile() {
  std::error_code ignored;
  fs::remove(ProfileFile(), ignored);
}
