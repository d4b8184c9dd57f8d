// The location rule of the profile file: the pure composition, the directory KORVAINI or the Windows
// directory gives, and the path being fixed at the first access of the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_path.h"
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

TEST(ProfilePath, ThePathIsFixedAtTheFirstAccess) {
  const std::string expected = ProfileFolder() + platform::kPathSeparator + "KORVA.INI";
  const char* first = GetProfilePath();
  EXPECT_EQ(std::string(first), expected);
  ScopedKorvaIni korvaIni("somewhere else");
  EXPECT_EQ(GetProfilePath(), first);
  EXPECT_EQ(std::string(GetProfilePath()), expected);
}
