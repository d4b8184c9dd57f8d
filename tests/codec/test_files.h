// Files for the signature tests: a private temporary folder, files of exact bytes, and a chosen
// modification time, the same way in the native build and under Wine.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes bytes (binary, untranslated) into the file name of this folder, sets its modification
  // time to mtime seconds since 1970 UTC, and returns its full path.
  std::string MakeFile(const std::string& name, const std::string& bytes, uint32_t mtime);
  std::string PathOf(const std::string& name) const;

 private:
  std::filesystem::path root_;
};
