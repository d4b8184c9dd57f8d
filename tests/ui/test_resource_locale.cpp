// The resource module's locale order and candidate file names, apart from the platform.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/text_copy.h"
#include "tests/support/guarded_buffer.h"
#include "ui/resource_locale.h"

namespace {

// Each sequence has three slots: the user default, then the user's language with sub-language 1,
// then neutral. For example, 0x0C07 keeps its low 10 bits, 0x007, and gets sub-language 1, giving
// 0x0407; 0x03FF becomes 0x07FF the same way.
TEST(BuildLocaleSequence, UserDefaultThenLanguageDefaultThenNeutral) {
  struct Row {
    const char* label;
    uint32_t user;
    uint32_t second;
  };
  const Row rows[] = {
      {"German (Austria) falls back to German (Germany)", 0x0C07, 0x0407},
      {"German (Germany) tries the same locale twice", 0x0407, 0x0407},
      {"English (United Kingdom) falls back to English (United States)", 0x0809, 0x0409},
      {"sort order bits above the language are dropped", 0x00010C07, 0x0407},
      {"the full 10-bit language is kept", 0x03FF, 0x07FF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const LocaleSequence sequence = BuildLocaleSequence(row.user);
    EXPECT_EQ(sequence.locales[0], kLocaleUserDefault);
    EXPECT_EQ(sequence.locales[1], row.second);
    EXPECT_EQ(sequence.locales[2], kLocaleNeutral);
  }
}

// The path is cut in place, keeping everything up to and including the last backslash, or nothing
// when there is no backslash.
TEST(KeepDirectory, CutsAfterTheLastBackslash) {
  struct Row {
    const char* path;
    const char* directory;
  };
  const Row rows[] = {
      {"C:\\Program Files\\Korva\\qlogin32.dll", "C:\\Program Files\\Korva\\"},
      {"C:\\qlogin32.dll", "C:\\"},
      {"qlogin32.dll", ""},  // no backslash: candidates become bare names for the library search
      {"Z:/unix/style/qlogin32.dll", ""},  // only backslashes separate, as the platform names modules
      {"\\\\server\\share\\", "\\\\server\\share\\"},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    // Sixty-four bytes hold every row's path with its NUL, so the copy is never cut short.
    char path[64];
    CopyText(path, row.path);
    KeepDirectory(path);
    EXPECT_STREQ(path, row.directory);
  }
}

TEST(ComposeCandidateName, PatternIsFilledNotFormatted) {
  struct Row {
    const char* label;
    const char* directory;
    const char* pattern;
    const char* abbreviation;
    const char* name;
  };
  const Row rows[] = {
      {"library's pattern", "C:\\Korva\\", kResourceModulePattern, "DEA", "C:\\Korva\\qlogin32DEA.dll"},
      {"bare name without directory", "", kResourceModulePattern, "DEU", "qlogin32DEU.dll"},
      {"directory taken literally", "C:\\50%s\\", kResourceModulePattern, "ENU", "C:\\50%s\\qlogin32ENU.dll"},
      {"only the first %s is replaced", "", "a%sb%sc", "X", "aXb%sc"},
      {"other conversions stay text", "", "%d%n%s", "X", "%d%nX"},
      {"pattern without %s", "D\\", "fixed.dll", "X", "D\\fixed.dll"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    char out[260];
    // The 260-byte buffer fits every row, so each call must succeed and only the text is compared.
    EXPECT_TRUE(ComposeCandidateName(row.directory, row.pattern, row.abbreviation, out, sizeof out));
    EXPECT_STREQ(out, row.name);
  }
}

TEST(ComposeCandidateName, NameThatDoesNotFitIsRefusedWithinTheBuffer) {
  const std::string pattern = kResourceModulePattern;
  // For example, the pattern minus its two-character "%s", plus the three letters of "DEU", gives
  // the length of the name part.
  const size_t nameLength = pattern.size() - 2 + 3;  // "%s" becomes three letters
  constexpr size_t kSize = 32;
  struct Row {
    size_t directoryLength;
    bool fits;
  };
  // Just below, at and just above the last length that leaves room for the NUL.
  const Row rows[] = {
      {kSize - 1 - nameLength - 1, true}, {kSize - 1 - nameLength, true}, {kSize - nameLength, false}};
  // The longest directory that fits is kSize - 1 - nameLength, because directory plus name plus
  // NUL then fills all 32 bytes exactly; one more byte is refused.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.directoryLength);
    const std::string directory(row.directoryLength, 'd');
    GuardedBuffer out(kSize);
    EXPECT_EQ(ComposeCandidateName(directory.c_str(), kResourceModulePattern, "DEU", out.data(), kSize),
              row.fits);
    // A name that does not fit leaves empty text rather than a partial copy.
    EXPECT_EQ(out.Text(), row.fits ? directory + "qlogin32DEU.dll" : "");
    // The guard bytes around the buffer prove nothing is written past kSize, even when the call
    // refuses the name.
    EXPECT_TRUE(out.GuardsIntact());
  }
}

}  // namespace
