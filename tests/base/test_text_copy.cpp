// The bounded copy: never a byte past the destination, always terminated.
#include <gtest/gtest.h>

#include <cstring>

#include "base/text_copy.h"

TEST(TextCopy, CopiesWithinTheBufferAndTerminates) {
  struct Row {
    const char* label;
    const char* src;
    size_t size;
    const char* expect;
  } rows[] = {
      {"fits", "abc", 8, "abc"},
      {"exactly fits", "abcdefg", 8, "abcdefg"},
      {"one too long", "abcdefgh", 8, "abcdefg"},
      {"far too long", "abcdefghijklmnop", 8, "abcdefg"},
      {"size one", "abc", 1, ""},
      {"null source", nullptr, 8, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    size_t n = CopyText(buffer, row.size, row.src);
    EXPECT_STREQ(buffer, row.expect);
    EXPECT_EQ(n, std::strlen(row.expect));
    for (size_t i = row.size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << "byte " << i;
  }
}

TEST(TextCopy, AppendKeepsTheWholeWithinSize) {
  char buffer[12];
  std::memset(buffer, '#', sizeof buffer);
  CopyText(buffer, 8, "abc");
  EXPECT_EQ(AppendText(buffer, 8, "de"), 5u);
  EXPECT_EQ(AppendText(buffer, 8, "fghij"), 7u);
  EXPECT_STREQ(buffer, "abcdefg");
  for (size_t i = 8; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#');
  EXPECT_EQ(CopyTextN(buffer, 8, "abcdef", 2), 2u);
  EXPECT_STREQ(buffer, "ab");
}
