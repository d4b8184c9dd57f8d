// A fresh folder under the system's temporary folder for one test, removed with everything in it at
// the end, the same way in the native build and under Wine.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const;
  // Writes bytes into the file name of this folder, sets its modification time to mtime seconds
  // since 1970 UTC, and returns its full path.
  std::string MakeFile(const std::string& name, std::string_view bytes, uint32_t mtime);

 private:
  std::string path_;
};
