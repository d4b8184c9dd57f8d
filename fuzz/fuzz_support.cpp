// Checks for the fuzz targets. A failed check aborts, which libFuzzer reports as a crash and keeps the
// input.
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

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
