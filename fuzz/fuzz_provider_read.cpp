// The Linux profile provider reading random files in every call form: a value, the key list (null
// key), the section list (null section), small buffers and integers. Nothing is written outside the
// buffer, the result ends within it, a small buffer gets a cut of what a large one gets, and reading
// never changes the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "tests/support/file_bytes.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/scratch_folder.h"

namespace {

inline constexpr size_t kMaxName = 48;          // longer than any name the seeds hold
inline constexpr uint32_t kLargeSize = 65536;   // holds any list or value of the small files fuzzed
inline constexpr uint32_t kMaxSmallSize = 300;  // covers sizes 0, 1, 2 and cuts of every length

// A name taken from the file itself, so that lookups often hit: the text after the nth '[' up to ']'
// or the line's end, or the text before the nth '='.
std::string NameFromFile(const std::string& file, unsigned nth, char mark) {
  size_t at = file.find(mark);
  for (; at != std::string::npos && nth > 0; --nth) at = file.find(mark, at + 1);
  if (at == std::string::npos) return std::string();
  if (mark == '[') {
    const size_t end = file.find_first_of("]\r\n", at + 1);
    return file.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
  }
  const size_t start = file.find_last_of("\r\n", at);
  const size_t begin = start == std::string::npos ? 0 : start + 1;
  return file.substr(begin, at - begin);
}

// One read into a buffer of exactly size bytes between guard bytes; returns the bytes in the buffer.
std::string ReadInto(const char* section, const char* key, const char* def, uint32_t size,
                     const std::string& path, uint32_t* result) {
  GuardedBuffer out(size);
  *result = platform::GetPrivateProfileStringA(section, key, def, out.data(), size, path.c_str());
  fuzz::Require(out.GuardsIntact(), "write outside the buffer");
  return out.Bytes();
}

void CheckForm(const char* section, const char* key, const char* def, uint32_t small,
               const std::string& path) {
  const bool list = section == nullptr || key == nullptr;
  uint32_t full = 0;
  const std::string large = ReadInto(section, key, def, kLargeSize, path, &full);
  fuzz::Require(full < kLargeSize && large[full] == '\0', "large read not terminated at its length");
  if (list && full > 0) fuzz::Require(large[full - 1] == '\0', "list does not end in two NULs");

  uint32_t got = 0;
  const std::string cut = ReadInto(section, key, def, small, path, &got);
  if (small == 0) {
    fuzz::Require(got == 0, "size 0 returned characters");
    return;
  }
  fuzz::Require(got < small && cut[got] == '\0', "result not terminated within the buffer");
  fuzz::Require(cut.compare(0, got, large, 0, got) == 0, "small buffer is not a cut of the large one");
  if (list) {
    fuzz::Require(small < 3 ? got == 0 : got <= small - 2, "list leaves no room for its two NULs");
    if (got > 0) {
      fuzz::Require(cut[got - 1] == '\0' || (got + 1 < small && cut[got + 1] == '\0'),
                    "list does not end in two NULs");
    }
  } else {
    const uint32_t expect = full < small ? full : small - 1;
    fuzz::Require(got == expect, "value cut to the wrong length");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const uint8_t choice = in.ConsumeIntegral<uint8_t>();
  const auto small = in.ConsumeIntegralInRange<uint32_t>(0, kMaxSmallSize);
  std::string section = in.ConsumeRandomLengthString(kMaxName);
  std::string key = in.ConsumeRandomLengthString(kMaxName);
  const std::string def = in.ConsumeRandomLengthString(kMaxName);
  const std::string file = in.ConsumeRemainingBytesAsString();
  if (choice & 1) section = NameFromFile(file, (choice >> 4) & 3, '[');
  if (choice & 2) key = NameFromFile(file, (choice >> 2) & 3, '=');

  const std::string path = ProcessScratchFolder() + "/read.ini";
  WriteFileBytesOrAbort(path, file);
  CheckForm(section.c_str(), key.c_str(), def.c_str(), small, path);
  CheckForm(section.c_str(), nullptr, def.c_str(), small, path);
  CheckForm(nullptr, key.c_str(), def.c_str(), small, path);
  platform::GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, path.c_str());
  platform::GetPrivateProfileIntA(section.c_str(), nullptr, 7, path.c_str());
  platform::GetPrivateProfileIntA(nullptr, nullptr, 7, path.c_str());
  fuzz::Require(ReadFileBytes(path).value_or("") == file, "a read changed the file");
  return 0;
}
