// The value reader (comment split, keep-comment flag, cut to len, missing keys) and the writer that
// moves a key to the end of its section.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/text_copy.h"
#include "list_items.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "state/module_state.h"
#include "tests/support/profile_folder.h"

namespace {

const std::string kLong(300, 'L');

class ProfileValue : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteProfile(
        "[Values]\r\n"
        "note=abc ; note\r\n"
        "comment=;only a comment\r\n"
        "twenty=abcdefghijklmnopqrst\r\n"
        "cut=abcdefghij ; note\r\n"
        "padded=  a  b  \r\n"
        "empty=\r\n"
        "long=" +
        kLong +
        "\r\n"
        "[Empty]\r\n");
  }
};

Names KeysOf(const char* section) { return TakeItems(ListSectionKeys(section)); }

constexpr char kBefore[] = "comment before";  // what the comment buffer holds before each read

}  // namespace

TEST_F(ProfileValue, ReaderCleansCutsAndFillsTheDestination) {
  struct Row {
    const char* label;
    const char* key;
    int keepComment;
    int len;
    std::string text;
    const char* comment;  // what the comment buffer then holds
  } rows[] = {
      {"comment cut", "note", 0, 256, "abc", "note"},
      {"comment kept", "note", 1, 256, "abc ; note", kBefore},
      {"only a comment", "comment", 0, 256, "", "only a comment"},
      {"only a comment, kept", "comment", 1, 256, ";only a comment", kBefore},
      {"missing key", "absent", 0, 256, "", kBefore},
      {"empty value", "empty", 0, 256, "", kBefore},
      {"inner blanks kept", "padded", 0, 256, "a  b", ""},
      {"len 8 keeps 7", "twenty", 0, 8, "abcdefg", ""},
      {"len 8 after the comment cut", "cut", 0, 8, "abcdefg", "note"},
      {"len 1", "twenty", 0, 1, "", ""},
      {"value longer than a read holds", "long", 0, 300, kLong.substr(0, 255), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    CopyText(g_module.comment, kBefore);
    constexpr size_t kGuard = 8;
    char buffer[kGuard + 300 + kGuard];
    std::memset(buffer, '#', sizeof buffer);
    char* dest = buffer + kGuard;
    EXPECT_EQ(ReadProfileValue("Values", row.key, row.keepComment, dest, row.len),
              static_cast<int>(row.text.size()));
    EXPECT_EQ(std::string(dest), row.text);
    EXPECT_STREQ(g_module.comment, row.comment);
    // A value found fills the whole destination past the text with NULs; one not found writes only
    // its first byte. Nothing outside the destination changes.
    bool found = std::strcmp(row.key, "absent") != 0 && std::strcmp(row.key, "empty") != 0;
    size_t written = found ? static_cast<size_t>(row.len) : 1;
    for (size_t i = row.text.size(); i < written; ++i) EXPECT_EQ(dest[i], '\0') << "byte " << i;
    for (size_t i = 0; i < kGuard; ++i) EXPECT_EQ(buffer[i], '#');
    for (size_t i = kGuard + written; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << "byte " << i;
  }
}

TEST_F(ProfileValue, ReaderWithoutARoomyDestinationWritesNothing) {
  char dest[4] = "xyz";
  EXPECT_EQ(ReadProfileValue("Values", "note", 0, dest, 0), 0);
  EXPECT_EQ(ReadProfileValue("Values", "note", 0, dest, -1), 0);
  EXPECT_STREQ(dest, "xyz");
  EXPECT_EQ(ReadProfileValue("Values", "note", 0, nullptr, 256), 0);
}

TEST_F(ProfileValue, WriterMovesAKeyToTheEndOfItsSection) {
  WriteProfile("[S]\r\nfirst=1\r\nsecond=2\r\n[T]\r\nother=3\r\n");
  WriteProfileValue("S", "first", "new", GetProfilePath());
  EXPECT_EQ(KeysOf("S"), (Names{"second", "first"}));
  EXPECT_EQ(KeysOf("T"), (Names{"other"}));
  char value[256];
  EXPECT_EQ(ReadProfileValue("S", "first", 0, value, sizeof value), 3);
  EXPECT_STREQ(value, "new");
}

TEST_F(ProfileValue, WriterAddsKeysSectionsAndTheFile) {
  RemoveProfile();
  WriteProfileValue("S", "a", "1", GetProfilePath());
  WriteProfileValue("S", "b", "2", GetProfilePath());
  WriteProfileValue("T", "c", "3", GetProfilePath());
  EXPECT_EQ(KeysOf("S"), (Names{"a", "b"}));
  EXPECT_EQ(KeysOf("T"), (Names{"c"}));
}

TEST_F(ProfileValue, WriterWithAnEmptyOrNullKeyChangesNothing) {
  const std::string before = ReadProfile();
  WriteProfileValue("Values", "", "x", GetProfilePath());
  WriteProfileValue("Values", nullptr, "x", GetProfilePath());  // would remove the whole section
  EXPECT_EQ(ReadProfile(), before);
}
