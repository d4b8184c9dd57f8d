// The benchmarks' private folder, made with mkdtemp and removed at exit.
#include "bench/support/bench_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

const std::string& BenchFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qlogin-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("qlogin-bench: cannot make a temporary folder");
      std::abort();
    }
    return pattern;
  }();
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(BenchFolder(), ignored);
                                    }) == 0;
  (void)removedAtExit;
  return folder;
}

std::string UseBenchProfileFolder() {
  ::setenv("KORVAINI", BenchFolder().c_str(), 1);
  return BenchFolder() + "/KORVA.INI";
}

void WriteBenchFile(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "qlogin-bench: cannot write %s\n", path.c_str());
    std::abort();
  }
}
