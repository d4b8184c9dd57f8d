// Scratch files and checks for the fuzz targets. A failed check aborts, which libFuzzer reports as a
// crash and keeps the input.
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

const std::string& ScratchFolder() {
  // Never destroyed: the removal at exit runs after the static destructors.
  static const std::string* folder = [] {
    auto* pattern = new std::string((std::filesystem::temp_directory_path() / "qlfuzz-XXXXXX").string());
    Require(mkdtemp(pattern->data()) != nullptr, "cannot make the scratch folder");
    std::atexit(RemoveScratch);
    return pattern;
  }();
  return *folder;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Require(fd >= 0, "cannot create a scratch file");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    Require(n > 0, "cannot write a scratch file");
    done += static_cast<size_t>(n);
  }
  close(fd);
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return bytes;
  char chunk[4096];  // any size will do; the scratch files are small
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
  close(fd);
  return bytes;
}

void CheckGuard(const unsigned char* p, size_t size, const char* message) {
  for (size_t i = 0; i < size; ++i) Require(p[i] == kGuardByte, message);
}

void Show(const char* label, const std::string& bytes) {
  std::fprintf(stderr, "%s: \"", label);
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && u != '\\') {
      std::fputc(u, stderr);
    } else {
      std::fprintf(stderr, "\\x%02X", u);
    }
  }
  std::fprintf(stderr, "\"\n");
}

void Require(bool condition, const char* message) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", message);
  std::abort();
}

}  // namespace fuzz
