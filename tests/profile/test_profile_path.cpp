// The location rule of the profile file: the pure composition, the directory KORVAINI or the Windows
// directory gives, and the path being fixed at the first access of the process, one process a row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "qlogin32.h"
#include "tests/support/file_bytes.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/profile_folder.h"

namespace {

// Sets KORVAINI for one test and gives back the folder of the test program afterwards.
class ScopedKorvaIni {
 public:
  explicit ScopedKorvaIni(const char* value) { SetVariable("KORVAINI", value); }
  ~ScopedKorvaIni() { SetVariable("KORVAINI", ProfileFolder().c_str()); }
};

}  // namespace

TEST(ProfilePath, ComposeAddsTheSeparatorOnlyWhenMissingAndNeverPassesThePathLimit) {
  const std::string dir249(249, 'd');
  const std::string dir250(250, 'd');
  struct Row {
    const char* label;
    std::string directory;
    char separator;
    bool fits;
    std::string expect;
  } rows[] = {
      {"Windows directory", "C:\\CFG", '\\', true, "C:\\CFG\\KORVA.INI"},
      {"Windows directory ending in backslash", "C:\\CFG\\", '\\', true, "C:\\CFG\\KORVA.INI"},
      {"empty directory", "", '\\', true, "\\KORVA.INI"},
      {"Linux directory", "/srv/cfg", '/', true, "/srv/cfg/KORVA.INI"},
      {"Linux directory ending in slash", "/srv/cfg/", '/', true, "/srv/cfg/KORVA.INI"},
      // On Linux a backslash is an ordinary character of a name
      {"backslash on Linux", "cfg\\", '/', true, "cfg\\/KORVA.INI"},
      {"249 characters: the path is 259", dir249, '\\', true, dir249 + "\\KORVA.INI"},
      {"250 characters ending in separator", dir249 + "\\", '\\', true, dir249 + "\\KORVA.INI"},
      {"250 characters: one too many", dir250, '\\', false, ""},
      {"far too long", std::string(400, 'd'), '/', false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    GuardedBuffer buffer(kPathSize);
    EXPECT_EQ(ComposeProfilePath(buffer.data(), row.directory.c_str(), row.separator), row.fits);
    EXPECT_EQ(buffer.Text(), row.expect);
    EXPECT_TRUE(buffer.GuardsIntact());
  }
}

TEST(ProfilePath, DirectoryComesFromKorvaIniWhateverItHolds) {
  struct Row {
    const char* label;
    std::string value;
    bool usable;
  } rows[] = {
      {"a folder", "C:\\CFG", true},
      {"with a trailing separator", "C:\\CFG\\", true},
      {"259 characters, the most a buffer holds", std::string(259, 'k'), true},
      {"260 characters: no directory rather than a cut one", std::string(260, 'k'), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ScopedKorvaIni korvaIni(row.value.c_str());
    GuardedBuffer buffer(kPathSize);
    EXPECT_EQ(GetProfileDirectory(buffer.data()), row.usable);
    EXPECT_EQ(buffer.Text(), row.usable ? row.value : "");
    EXPECT_TRUE(buffer.GuardsIntact());
  }
}

TEST(ProfilePath, DefinedButEmptyKorvaIniIsAnEmptyDirectory) {
  // The C runtime of Windows cannot hold an empty variable (setting one removes it).
  if (platform::kPathSeparator == '\\') GTEST_SKIP() << "no empty environment variables on Windows";
  ScopedKorvaIni korvaIni("");
  char directory[kPathSize];
  EXPECT_TRUE(GetProfileDirectory(directory));
  EXPECT_STREQ(directory, "");
}

TEST(ProfilePath, WithoutKorvaIniTheWindowsDirectoryServes) {
  ScopedKorvaIni korvaIni(nullptr);
  char expected[kPathSize];
  ASSERT_GT(platform::GetWindowsDirectoryA(expected, kPathSize), 0u);
  char directory[kPathSize];
  EXPECT_TRUE(GetProfileDirectory(directory));
  EXPECT_STREQ(directory, expected);
}

namespace {

// What KORVAINI holds at the first profile access of a process.
enum class FirstKorvaIni { kFolder, kUnset, kTooLong };

// One first access, run in a process of its own (the path is worked out once per process): KORVAINI
// as first says, then KORVAINI naming another folder with a profile file of its own. Returns the
// number of faults, each described on stderr.
int FaultsOfFirstAccess(FirstKorvaIni first) {
  int faults = 0;
  auto check = [&faults](bool ok, const std::string& fault) {
    if (!ok) {
      std::cerr << fault << "\n";
      ++faults;
    }
  };
  namespace fs = std::filesystem;
  const char separator = platform::kPathSeparator;
  const std::string later = ProfileFolder() + separator + "later";
  fs::create_directories(later);
  const std::string laterFile = later + separator + kProfileFileName;
  const std::string laterBytes = "[S]\r\nkey=later\r\n";
  WriteFileBytes(laterFile, laterBytes);
  WriteProfile("[S]\r\nkey=first\r\n");

  std::string expected;               // the profile path of the whole process
  const char* expectedRead = "dflt";  // what a read of [S] key gives through it; null: not looked at
  if (first == FirstKorvaIni::kFolder) {
    SetVariable("KORVAINI", ProfileFolder().c_str());
    expected = ProfileFile();
    expectedRead = "first";
  } else if (first == FirstKorvaIni::kUnset) {
    SetVariable("KORVAINI", nullptr);
    char windows[kPathSize];
    check(platform::GetWindowsDirectoryA(windows, kPathSize) > 0, "no Windows directory");
    expected = std::string(windows) + separator + kProfileFileName;
    expectedRead = nullptr;  // a file of the machine's, if any
  } else {
    // One character too long: the path through it would have 260 characters.
    std::string tooLong = ProfileFolder() + separator;
    tooLong += std::string(kPathSize - sizeof kProfileFileName - tooLong.size(), 'x');
    SetVariable("KORVAINI", tooLong.c_str());
  }

  const std::string path = GetProfilePath();
  check(path == expected, "first access: " + path + ", not " + expected);
  SetVariable("KORVAINI", later.c_str());
  check(GetProfilePath() == path, "after KORVAINI changed: " + std::string(GetProfilePath()));
  char value[kValueSize];
  if (expectedRead != nullptr) {
    GetTarvoProfileString("S", "key", "dflt", value, sizeof value);
    check(std::string(value) == expectedRead, "read " + std::string(value) + ", not " + expectedRead);
  }
  if (expected.empty()) {  // no profile file: defaults in, nothing out, nothing kept anywhere
    check(GetTarvoProfileInt("S", "key", 7) == 7, "a number was read");
    check(ListSectionKeys("S") == nullptr, "keys were listed");
    MoveProfileValueLast("S", "key", "changed", GetProfilePath());
    check(ReadFileBytes(laterFile) == laterBytes, "the later folder's file changed");
    check(ReadProfile() == "[S]\r\nkey=first\r\n", "the first folder's file changed");
    check(ReadProfileValue("S", "key", 0, value, sizeof value) == 0, "a written value was kept");
  }
  fs::remove_all(ProfileFolder());  // the child's own folder: its end never runs
  return faults;
}

}  // namespace

TEST(ProfilePath, IsFixedAtTheFirstAccessOfTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process for each row
  const struct Row {
    const char* label;
    FirstKorvaIni first;
  } rows[] = {
      {"KORVAINI names a folder: the KORVA.INI in it", FirstKorvaIni::kFolder},
      {"no KORVAINI: the KORVA.INI of the Windows directory (/etc on Linux)", FirstKorvaIni::kUnset},
      {"KORVAINI too long for the path: no profile file at all, not one cut short", FirstKorvaIni::kTooLong},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EXIT(std::exit(FaultsOfFirstAccess(row.first)), ::testing::ExitedWithCode(0), "");
  }
}
