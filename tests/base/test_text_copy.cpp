// The bounded copy: never a byte past the destination, always terminated.
#include <gtest/gtest.h>

#include <cstring>

#include "base/text_copy.h"
#include "tests/support/guarded_buffer.h"

// Each row expects src cut to size - 1 characters, with the returned length equal to the expected
// text's; for example "abcdefgh" into 8 bytes gives "abcdefg" and 7.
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
    GuardedBuffer buffer(row.size);
    size_t n = CopyText(buffer.data(), row.size, row.src);
    EXPECT_EQ(buffer.Text(), row.expect);
    EXPECT_EQ(n, std::strlen(row.expect));
    EXPECT_TRUE(buffer.GuardsIntact());
  }
}

// "abc" plus "de" makes 5 characters; "fghij" then has room for only two more in 8 bytes, so the
// text stops at "abcdefg" (7). CopyTextN copies just its first 2 characters.
TEST(TextCopy, AppendKeepsTheWholeWithinSize) {
  GuardedBuffer buffer(8);
  CopyText(buffer.data(), 8, "abc");
  EXPECT_EQ(AppendText(buffer.data(), 8, "de"), 5u);
  EXPECT_EQ(AppendText(buffer.data(), 8, "fghij"), 7u);
  EXPECT_EQ(buffer.Text(), "abcdefg");
  EXPECT_TRUE(buffer.GuardsIntact());
  EXPECT_EQ(CopyTextN(buffer.data(), 8, "abcdef", 2), 2u);
  EXPECT_EQ(buffer.Text(), "ab");
}
