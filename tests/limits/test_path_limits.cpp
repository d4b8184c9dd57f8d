// The 260-byte profile path at its edge: KORVAINI directories of 248 to 251 characters, with and
// without a trailing separator. The path is fixed per process, so each whole-process row runs in a
// child process of its own; the composing helper takes the full table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "profile/profile_limits.h"
#include "profile/profile_path.h"
#include "qlogin32.h"
#include "tests/support/file_bytes.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/profile_folder.h"

namespace {

// The longest directory whose profile path fits 259 characters: the path adds a separator and KORVA.INI.
constexpr size_t kLongestDirectory = kPathSize - 1 - 1 - (sizeof kProfileFileName - 1);

// A directory of exactly length characters (the trailing separator counted) below the test's folder.
std::string DirectoryOfLength(size_t length, bool trailingSeparator) {
  const char separator = platform::kPathSeparator;
  const size_t body = length - (trailingSeparator ? 1 : 0);
  std::string directory = ProfileFolder() + separator;
  directory += std::string(body - directory.size(), 'd');
  return trailingSeparator ? directory + separator : directory;
}

}  // namespace

TEST(PathLimits, ComposedPathFitsUpTo259CharactersOrIsRefused) {
  for (char separator : {'\\', '/'}) {
    for (bool trailing : {false, true}) {
      for (size_t length = kLongestDirectory - 1; length <= kLongestDirectory + 2; ++length) {
        const std::string body(length - (trailing ? 1 : 0), 'd');
        const std::string directory = trailing ? body + separator : body;
        SCOPED_TRACE(std::to_string(length) + (trailing ? " with " : " without ") + "a trailing " +
                     separator);
        const std::string path = body + separator + kProfileFileName;
        const bool fits = path.size() <= kPathSize - 1;
        GuardedBuffer out(kPathSize);
        EXPECT_EQ(ComposeProfilePath(out.data(), directory.c_str(), separator), fits);
        EXPECT_EQ(out.Text(), fits ? path : "");
        EXPECT_TRUE(out.GuardsIntact());
      }
    }
  }
}

// One process per row: the directory is made, holds a profile file when its path fits, and the
// library reads through it, or, when the path would not fit, uses no file at all.
TEST(PathLimits, WholeProcessUsesTheFileOnlyWhenItsPathFits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the path is computed once each
  struct Row {
    size_t length;
    bool trailing;
    bool fits;
  } rows[] = {
      {kLongestDirectory - 1, false, true},  {kLongestDirectory, false, true},
      {kLongestDirectory + 1, false, false}, {kLongestDirectory + 1, true, true},
      {kLongestDirectory + 2, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.length) + (row.trailing ? " with" : " without") +
                 " a trailing separator");
    EXPECT_EXIT(
        {
          const std::string directory = DirectoryOfLength(row.length, row.trailing);
          std::filesystem::create_directories(directory);
          const std::string file =
              (row.trailing ? directory : directory + platform::kPathSeparator) + kProfileFileName;
          if (row.fits) WriteFileBytes(file, "[S]\r\nkey=value\r\n");
          SetVariable("KORVAINI", directory.c_str());
          GuardedBuffer out(16);
          const int read = GetTarvoProfileString("S", "key", "dflt", out.data(), 16);
          const bool pathRight = std::string(GetProfilePath()) == (row.fits ? file : "");
          const bool readRight = out.Text() == (row.fits ? "value" : "dflt") && read == (row.fits ? 5 : 4);
          std::filesystem::remove_all(ProfileFolder());  // the child's own folder: its end never runs
          std::exit((pathRight ? 0 : 1) + (readRight ? 0 : 2) + (out.GuardsIntact() ? 0 : 4));
        },
        ::testing::ExitedWithCode(0), "");
  }
}
