// The comment split, trim, upper-case conversion and letter-case blind comparison.
#include <gtest/gtest.h>

#include <cstring>

#include "base/text_copy.h"
#include "profile/text_routines.h"
#include "state/module_state.h"

TEST(TextRoutines, TrimRemovesTheSixSpaceBytesAtBothEndsOnly) {
  struct Row {
    const char* label;
    const char* text;
    const char* expect;
  } rows[] = {
      {"tab blank x CR LF", "\t x\r\n", "x"},
      {"three blanks", "   ", ""},
      {"empty", "", ""},
      {"inner whitespace kept", " a \t b ", "a \t b"},
      {"vertical tab and form feed", "\v\fx\f\v", "x"},
      {"no whitespace", "abc", "abc"},
      {"0xA0 is not whitespace", "\xA0x\xA0", "\xA0x\xA0"},
  };
  // Only leading and trailing blanks, tabs, CRs, LFs, vertical tabs and form feeds go. Inner
  // whitespace and the byte 0xA0 stay.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    char text[32];
    // TrimText changes the text in place, so each row is first copied into a writable 32-byte
    // buffer.
    CopyText(text, row.text);
    TrimText(text);
    EXPECT_STREQ(text, row.expect);
  }
}

TEST(TextRoutines, SplitCutsAtTheFirstSemicolonAndKeepsTheRestAsComment) {
  struct Row {
    const char* label;
    const char* text;
    const char* expectText;
    const char* expectComment;
  } rows[] = {
      {"later semicolons stay in the comment", "a;b;c", "a", "b;c"},
      {"no semicolon: text untouched, not even trimmed", " abc ", " abc ", ""},
      {"both sides trimmed", " abc ; note ", "abc", "note"},
      {"only a comment", ";only a comment", "", "only a comment"},
      {"empty comment", "abc;", "abc", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Presetting the comment means the no-semicolon row shows that SplitComment clears an old
    // comment to "" instead of leaving it.
    CopyText(g_module.comment, "left over");
    char text[32];
    CopyText(text, row.text);
    // The returned pointer is the shared g_module.comment buffer, so each split overwrites the
    // comment from the one before.
    EXPECT_EQ(SplitComment(text), g_module.comment);
    EXPECT_STREQ(text, row.expectText);
    EXPECT_STREQ(g_module.comment, row.expectComment);
  }
}

TEST(TextRoutines, SplitOfALongTextKeepsTheCommentWithinItsBuffer) {
  // Values are at most 255 characters, but a caller may hand a longer text: the comment is cut.
  char text[600];
  std::memset(text, 'x', sizeof text - 1);
  text[sizeof text - 1] = '\0';
  // The text is 599 characters with ';' first, so its comment would be 598 'x' characters. It must
  // be cut to kCommentSize - 1, and the text before the ';' becomes empty.
  text[0] = ';';
  SplitComment(text);
  EXPECT_EQ(std::strlen(g_module.comment), kCommentSize - 1);
  EXPECT_STREQ(text, "");
}

TEST(TextRoutines, UpperCaseChangesAsciiLettersOnly) {
  // The bytes 0xE9 and 0xFF lie beyond ASCII and must come out unchanged.
  char text[] = "abc xyz AZ 09_;\xE9\xFF";
  EXPECT_EQ(UpperCaseText(text), text);
  EXPECT_STREQ(text, "ABC XYZ AZ 09_;\xE9\xFF");
}

TEST(TextRoutines, SameTextIgnoresAsciiLetterCaseOnly) {
  struct Row {
    const char* a;
    const char* b;
    bool same;
  } rows[] = {
      {"Server1", "SERVER1", true},
      {"Server1", "Server2", false},
      {"abc", "abcd", false},
      {"", "", true},
      {"\xE9", "\xC9", false},  // letters beyond ASCII are not folded
      {"[", "{", false},        // folding is by letter, not by bit
      {nullptr, "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.a != nullptr ? row.a : "(null)") + " vs " + row.b);
    EXPECT_EQ(SameTextIgnoringCase(row.a, row.b), row.same);
    // Each row is checked in both orders, so the comparison has to be symmetric, including for the
    // null text.
    EXPECT_EQ(SameTextIgnoringCase(row.b, row.a), row.same);
  }
}
