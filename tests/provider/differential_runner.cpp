// Runs the differential table through the platform's profile services: our provider in the native
// build, kernel32 in the win32 build. Every row's result is printed in one canonical form, so the
// outputs of both sides can also be compared by eye.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/provider/diff_host.h"
#include "tests/provider/profile_cases.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSentinel = '\xA5';    // fills the buffer before a read, shown as '~' where left alone
constexpr uint32_t kGuardBytes = 16;  // bytes past the stated size that must stay untouched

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
std::string FormatRead(uint32_t ret, const std::vector<char>& buffer, uint32_t size) {
  std::string text = "ret=" + std::to_string(ret);
  for (size_t i = size; i < buffer.size(); ++i) {
    if (buffer[i] != kSentinel) return text + " OVERRUN";
  }
  size_t used = size;
  while (used > 0 && buffer[used - 1] == kSentinel) --used;
  text += " out=";
  for (size_t i = 0; i < used; ++i)
    text += buffer[i] == kSentinel ? std::string("~") : Escape({&buffer[i], 1});
  return text;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A writable copy of an argument: Windows' A functions may crash on read-only empty strings.
struct Arg {
  explicit Arg(const char* text) {
    if (text != nullptr) bytes.assign(text, text + std::char_traits<char>::length(text) + 1);
  }
  char* get() { return bytes.empty() ? nullptr : bytes.data(); }
  std::vector<char> bytes;
};

std::string RunCase(const ProfileCase& row, const fs::path& file) {
  fs::remove(file);
  if (!row.missing) {
    std::ofstream out(file, std::ios::binary);
    out.write(row.file.data(), static_cast<std::streamsize>(row.file.size()));
  }
  const std::string path = file.string();
  Arg section(row.section), key(row.key), text(row.text);
  switch (row.call) {
    case Call::kString: {
      std::vector<char> buffer(row.size + kGuardBytes, kSentinel);
      uint32_t ret = platform::GetPrivateProfileStringA(section.get(), key.get(), text.get(), buffer.data(),
                                                        row.size, path.c_str());
      return FormatRead(ret, buffer, row.size);
    }
    case Call::kInt:
      return "ret=" + std::to_string(platform::GetPrivateProfileIntA(section.get(), key.get(), row.number,
                                                                     path.c_str()));
    case Call::kWrite: {
      bool ret = platform::WritePrivateProfileStringA(section.get(), key.get(), text.get(), path.c_str());
      std::optional<std::string> after = ReadFile(file);
      return std::string("ret=") + (ret ? "1" : "0") + " file=" + (after ? Escape(*after) : "<missing>");
    }
  }
  return "?";
}

TEST(ProfileDifferential, EveryRowGivesTheKnownAnswer) {
  const std::string host = HostName();
  const fs::path folder =
      fs::temp_directory_path() / ("ql-provider-diff-" + std::to_string(CurrentProcessId()));
  fs::create_directories(folder);
  std::printf("profile differential on %s\n", host.c_str());
  for (size_t i = 0; i < kProfileCaseCount; ++i) {
    const ProfileCase& row = kProfileCases[i];
    SCOPED_TRACE(row.label);
    // A file of its own per row: no system cache can carry one row's file into the next.
    std::string actual = RunCase(row, folder / ("case" + std::to_string(i) + ".ini"));
    const bool wineAnswer = host == "wine" && row.wine != nullptr;
    std::printf("%-44s %s%s\n", row.label, actual.c_str(),
                wineAnswer ? "   [wine differs from windows]" : "");
    EXPECT_EQ(actual, wineAnswer ? row.wine : row.windows);
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
