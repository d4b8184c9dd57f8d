// The value reader (comment split, keep-comment flag, cut to len, missing keys) and the writer that
// moves a key to the end of its section.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/text_copy.h"
#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "state/module_state.h"
#include "tests/support/guarded_buffer.h"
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
    GuardedBuffer buffer(static_cast<size_t>(row.len), '#');
    char* dest = buffer.data();
    EXPECT_EQ(ReadProfileValue("Values", row.key, row.keepComment, dest, row.len),
              static_cast<int>(row.text.size()));
    EXPECT_EQ(std::string(dest), row.text);
    EXPECT_STREQ(g_module.comment, row.comment);
    // A value found fills the whole destination past the text with NULs; one not found writes only
    // its first byte. Nothing outside the destination changes.
    bool found = std::strcmp(row.key, "absent") != 0 && std::strcmp(row.key, "empty") != 0;
    size_t written = found ? static_cast<size_t>(row.len) : 1;
    for (size_t i = row.text.size(); i < written; ++i) EXPECT_EQ(dest[i], '\0') << "byte " << i;
    EXPECT_TRUE(buffer.GuardsIntact());
    for (size_t i = written; i < buffer.size(); ++i) ASSERT_EQ(dest[i], '#') << "byte " << i;
  }
}

TEST_F(ProfileValue, ReaderWithoutARoomyDestinationWritesNothing) {
  char dest[4] = "xyz";
  EXPECT_EQ(ReadProfileValue("Values", "note", 0, dest, 0), 0);
  EXPECT_EQ(ReadProfileValue("Values", "note", 0, dest, -1), 0);
  EXPECT_STREQ(dest, "xyz");
  EXPECT_EQ(ReadProfileValue("Values", "note", 0, nullptr, 256), 0);
}

// The writer moves an entry that exists to the end of its section's keys, in one change of the file;
// it makes no entry, section or file that was not there.
TEST_F(ProfileValue, WriterMovesAnEntryLastAndMakesNone) {
  struct Row {
    const char* label;
    const char* before;  // null: no file
    const char* key;
    const char* after;  // null: as before
    bool moved = true;
  };
  const Row rows[] = {
      {"first key moves last, other sections stay", "[S]\r\nfirst=1\r\nsecond=2\r\n[T]\r\nother=3\r\n",
       "first", "[S]\r\nsecond=2\r\nfirst=new\r\n[T]\r\nother=3\r\n"},
      {"the last key gets its value and stays", "[S]\r\na=1\r\nb=2\r\n", "B", "[S]\r\na=1\r\nB=new\r\n"},
      {"an unterminated last line gets its line break", "[S]\r\na=1\r\nb=2", "a", "[S]\r\nb=2\r\na=new\r\n"},
      {"a key the section does not hold is not written", "[S]\r\na=1\r\n", "q", nullptr},
      {"nor a section the file does not have", "[T]\r\na=1\r\n", "a", nullptr},
      {"nor a file", nullptr, "a", nullptr},
      // Moved last, the first line would no longer be the one a read gives (on Windows the system's own
      // functions would give the second line the new value): the move is refused in both builds.
      {"a key listed twice stays as it is", "[S]\r\nb=1\r\nx=2\r\nb=3\r\n", "b", nullptr, false},
#ifndef _WIN32
      // Windows puts it there too; Wine, which the Windows build is tested under, rewrites the whole
      // file (its blank lines gone, a new key after the comments), as the provider's differential
      // table marks.
      {"before the section's trailing comment and blank line", "[S]\r\na=1\r\nb=2\r\n;c\r\n\r\n[T]\r\n", "a",
       "[S]\r\nb=2\r\na=new\r\n;c\r\n\r\n[T]\r\n"},
#endif
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    if (row.before != nullptr) {
      WriteProfile(row.before);
    } else {
      RemoveProfile();
    }
    EXPECT_EQ(MoveProfileValueLast("S", row.key, "new", GetProfilePath()), row.moved);
    if (row.before == nullptr) {
      EXPECT_FALSE(std::ifstream(GetProfilePath()).good());
    } else {
      EXPECT_EQ(ReadProfile(), row.after != nullptr ? row.after : row.before);
    }
  }
}

TEST_F(ProfileValue, WriterWithAnEmptyOrNullKeyChangesNothing) {
  const std::string before = ReadProfile();
  EXPECT_TRUE(MoveProfileValueLast("Values", "", "x", GetProfilePath()));
  EXPECT_TRUE(
      MoveProfileValueLast("Values", nullptr, "x", GetProfilePath()));  // would name the whole section
  EXPECT_EQ(ReadProfile(), before);
}
