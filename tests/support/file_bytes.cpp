// Whole-file reads and writes through binary streams; times through utime, or the runtime's _utime.
// No test framework here: the benchmarks and fuzz targets use these too.
#include "tests/support/file_bytes.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <sys/utime.h>
#else
#include <utime.h>
#endif

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

void WriteFileBytesOrAbort(const std::string& path, std::string_view bytes) {
  if (WriteFileBytes(path, bytes)) return;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  std::abort();
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SetModificationTime(const std::string& path, uint32_t seconds) {
  const auto when = static_cast<time_t>(seconds);
#ifdef _WIN32
  struct _utimbuf times = {when, when};
  return ::_utime(path.c_str(), &times) == 0;
#else
  struct utimbuf times = {when, when};
  return ::utime(path.c_str(), &times) == 0;
#endif
}
