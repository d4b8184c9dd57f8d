// Runs the differential table through the platform's profile services: our provider in the native
// build, kernel32 in the win32 build. Every row's result is printed in one canonical form, so the
// outputs of both sides can also be compared by eye.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/provider/diff_host.h"
#include "tests/provider/profile_cases.h"
#include "tests/support/file_bytes.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr char kLeftAlone = '~';  // shows a byte of the buffer that the read did not write

std::string Escape(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\0':
        text += "\\0";
        break;
      case '\r':
        text += "\\r";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\v':
        text += "\\v";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        if (u < 0x20 || u >= 0x7F) {
          text += "\\x";
          text += kHex[u >> 4];
          text += kHex[u & 15];
        } else {
          text += c;
        }
    }
  }
  return text;
}

// "ret=<n> out=<bytes>": the buffer from its start to the last byte the call wrote, '~' for bytes it
// left alone in between; "OVERRUN" when it wrote past the stated size.
std::string FormatRead(uint32_t ret, const GuardedBuffer& buffer) {
  std::string text = "ret=" + std::to_string(ret);
  if (!buffer.GuardsIntact()) return text + " OVERRUN";
  const std::string bytes = buffer.Bytes();
  size_t used = bytes.size();
  while (used > 0 && bytes[used - 1] == GuardedBuffer::kSentinel) --used;
  text += " out=";
  for (size_t i = 0; i < used; ++i)
    text += bytes[i] == GuardedBuffer::kSentinel ? std::string(1, kLeftAlone) : Escape({&bytes[i], 1});
  return text;
}

// A writable copy of an argument: Windows' A functions may crash on read-only empty strings.
struct Arg {
  explicit Arg(const char* text) {
    if (text != nullptr) bytes.assign(text, text + std::char_traits<char>::length(text) + 1);
  }
  char* get() { return bytes.empty() ? nullptr : bytes.data(); }
  std::vector<char> bytes;
};

std::string RunCase(const ProfileCase& row, const std::string& path) {
  if (!row.missing) WriteFileBytes(path, row.file);
  Arg section(row.section), key(row.key), text(row.text);
  switch (row.call) {
    case Call::kString: {
      GuardedBuffer buffer(row.size, GuardedBuffer::kSentinel);
      uint32_t ret = platform::GetPrivateProfileStringA(section.get(), key.get(), text.get(), buffer.data(),
                                                        row.size, path.c_str());
      return FormatRead(ret, buffer);
    }
    case Call::kInt:
      return "ret=" + std::to_string(platform::GetPrivateProfileIntA(section.get(), key.get(), row.number,
                                                                     path.c_str()));
    case Call::kWrite: {
      bool ret = platform::WritePrivateProfileStringA(section.get(), key.get(), text.get(), path.c_str());
      std::optional<std::string> after = ReadFileBytes(path);
      return std::string("ret=") + (ret ? "1" : "0") + " file=" + (after ? Escape(*after) : "<missing>");
    }
  }
  return "?";
}

TEST(ProfileDifferential, EveryRowGivesTheKnownAnswer) {
  const std::string host = HostName();
  const TempFolder folder;
  std::printf("profile differential on %s\n", host.c_str());
  for (size_t i = 0; i < kProfileCaseCount; ++i) {
    const ProfileCase& row = kProfileCases[i];
    SCOPED_TRACE(row.label);
    // A file of its own per row: no system cache can carry one row's file into the next.
    std::string actual = RunCase(row, folder.PathOf("case" + std::to_string(i) + ".ini"));
    const bool wineAnswer = host == "wine" && row.wine != nullptr;
    std::printf("%-44s %s%s\n", row.label, actual.c_str(),
                wineAnswer ? "   [wine differs from windows]" : "");
    EXPECT_EQ(actual, wineAnswer ? row.wine : row.windows);
  }
}

}  // namespace
