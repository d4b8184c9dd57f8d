// Temporary folders for one test each, removed whole.
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() : path_(MakeScratchFolder("qlogin-test-")) {
  if (path_.empty()) throw std::runtime_error("no temporary folder could be made");
}

TempFolder::~TempFolder() {
  std::error_code error;
  // A test may have taken the owner's rights away to make writes fail; give them back to remove it.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
  // On Windows a file still open cannot be removed: this also shows that every file was closed.
  EXPECT_FALSE(error) << "removing " << path_ << ": " << error.message();
}

std::string TempFolder::PathOf(const std::string& name) const { return (fs::path(path_) / name).string(); }

std::string TempFolder::MakeFile(const std::string& name, std::string_view bytes, uint32_t mtime) {
  std::string path = PathOf(name);
  EXPECT_TRUE(WriteFileBytes(path, bytes)) << "writing " << path;
  EXPECT_TRUE(SetModificationTime(path, mtime)) << "setting the time of " << path;
  return path;
}
