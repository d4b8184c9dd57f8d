// A profile folder per test program: made before the first test, removed after the last.
#include "tests/support/profile_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Made by SetUp and reset by TearDown; ProfileFolder and ProfileFile need it made.
std::unique_ptr<TempFolder> g_folder;

class ProfileFolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_folder = std::make_unique<TempFolder>();
    SetVariable("KORVAINI", g_folder->path().c_str());
  }
  void TearDown() override { g_folder.reset(); }
};

// Registered at static initialization, so the folder and KORVAINI exist before the first test.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ProfileFolderEnvironment);

}  // namespace

void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  // A null value becomes the empty text, which the Windows runtime takes as removing the variable.
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

const std::string& ProfileFolder() { return g_folder->path(); }

std::string ProfileFile() { return g_folder->PathOf("KORVA.INI"); }

void WriteProfile(const std::string& bytes) {
  // Starts an hour back and moves 2 s per write: the third write gets now minus 3594 s, distinct
  // from the others.
  static auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(1);
  EXPECT_TRUE(WriteFileBytes(ProfileFile(), bytes)) << "writing " << ProfileFile();
  stamp += std::chrono::seconds(2);
  fs::last_write_time(ProfileFile(), stamp);
}

// A missing profile reads as empty.
std::string ReadProfile() { return ReadFileBytes(ProfileFile()).value_or(""); }

void RemoveProfile() {
  std::error_code ignored;
  fs::remove(ProfileFile(), ignored);
}
