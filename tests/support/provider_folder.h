// A fresh folder per test with its KORVA.INI's path, and helpers to put and take a file's bytes.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

class ProviderFolder : public ::testing::Test {
 protected:
  void Put(std::string_view bytes) { Put(path_, bytes); }
  static void Put(const std::string& path, std::string_view bytes) { WriteFileBytes(path, bytes); }
  std::optional<std::string> Take() const { return ReadFileBytes(path_); }
  static std::optional<std::string> Take(const std::string& path) { return ReadFileBytes(path); }
  // Names in the folder other than the profile itself and the writers' lock file, which a write
  // leaves there for good (temporaries a write left behind, for one).
  std::vector<std::string> Others() const;
  // Whether a writer made the profile's lock file.
  bool HasLockFile() const;

  TempFolder temp_;
  const std::string folder_ = temp_.path();
  const std::string path_ = temp_.PathOf("KORVA.INI");
  const std::string lockPath_ = temp_.PathOf(".KORVA.INI.lock");
};
