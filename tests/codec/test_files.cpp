// The test files' folder and modification times: utime on Linux, _utime of the runtime on Windows.
#include "tests/codec/test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <sys/utime.h>
#else
#include <utime.h>
#endif

namespace {

bool SetModificationTime(const std::string& path, uint32_t mtime) {
#ifdef _WIN32
  struct _utimbuf times = {static_cast<time_t>(mtime), static_cast<time_t>(mtime)};
  return ::_utime(path.c_str(), &times) == 0;
#else
  struct utimbuf times = {static_cast<time_t>(mtime), static_cast<time_t>(mtime)};
  return ::utime(path.c_str(), &times) == 0;
#endif
}

}  // namespace

TempFolder::TempFolder()
    : root_(std::filesystem::temp_directory_path() /
            ("qlogin-codec-" + std::to_string(std::random_device{}()))) {
  std::filesystem::create_directories(root_);
}

TempFolder::~TempFolder() {
  std::error_code error;
  std::filesystem::remove_all(root_, error);
  // On Windows a file still open cannot be removed: this also shows that every file was closed.
  EXPECT_FALSE(error) << "removing " << root_.string() << ": " << error.message();
}

std::string TempFolder::PathOf(const std::string& name) const { return (root_ / name).string(); }

std::string TempFolder::MakeFile(const std::string& name, const std::string& bytes, uint32_t mtime) {
  std::string path = PathOf(name);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "writing " << path;
  }
  EXPECT_TRUE(SetModificationTime(path, mtime)) << "setting the time of " << path;
  return path;
}
