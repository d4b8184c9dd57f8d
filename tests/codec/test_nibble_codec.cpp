// The nibble codec through EncryptNovell and DecryptNovell: worked examples, every byte value, and
// exactly which bytes of the output buffer are written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qlogin32.h"
#include "tests/support/guarded_buffer.h"

namespace {

constexpr size_t kOutSize = 511;  // 255 bytes encode to 510 characters and a NUL

TEST(EncryptNovell, WorkedExamples) {
  struct Row {
    const char* label;
    const char* text;
    const char* encoded;
  } rows[] = {
      {"Az", "Az", "417:"},
      {"0xE9: not hexadecimal", "\xE9", ">9"},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    const size_t n = std::strlen(row.encoded);
    GuardedBuffer out(n + 1);
    EXPECT_EQ(EncryptNovell(row.text, out.data()), static_cast<int>(n));
    EXPECT_EQ(out.Bytes(), std::string(row.encoded, n + 1));
    EXPECT_TRUE(out.GuardsIntact());
  }
}

TEST(DecryptNovell, WorkedExamples) {
  struct Row {
    const char* label;
    const char* encoded;
    std::string written;  // every decoded byte and the NUL
    int result;
  } rows[] = {
      {"417:", "417:", std::string("Az\0", 3), 2},
      {"unpaired last character ignored", "414", std::string("A\0", 2), 1},
      {"only the low four bits count", "4a", std::string("A\0", 2), 1},
      {"a decoded 0 ends the length, not the output", "0041", std::string("\0A\0", 3), 0},
      {"empty", "", std::string("\0", 1), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    GuardedBuffer out(row.written.size());
    EXPECT_EQ(DecryptNovell(row.encoded, out.data()), row.result);
    EXPECT_EQ(out.Bytes(), row.written);
    EXPECT_TRUE(out.GuardsIntact());
  }
}

TEST(NibbleCodec, EveryByteValueRoundTrips) {
  char text[256];
  for (int b = 1; b <= 255; ++b) text[b - 1] = static_cast<char>(b);
  text[255] = '\0';
  char encoded[kOutSize];
  ASSERT_EQ(EncryptNovell(text, encoded), 510);
  for (int i = 0; i < 510; ++i) ASSERT_TRUE(encoded[i] >= '0' && encoded[i] <= '?') << "char " << i;
  char decoded[kOutSize];
  ASSERT_EQ(DecryptNovell(encoded, decoded), 255);
  EXPECT_STREQ(decoded, text);
}

TEST(NibbleCodec, NullWritesNothing) {
  GuardedBuffer out(8);
  EXPECT_EQ(EncryptNovell(nullptr, out.data()), 0);
  EXPECT_EQ(DecryptNovell(nullptr, out.data()), 0);
  EXPECT_EQ(EncryptNovell("Az", nullptr), 0);
  EXPECT_EQ(DecryptNovell("417:", nullptr), 0);
  EXPECT_TRUE(out.Untouched());
}

// Encoding within the text's own buffer must not overwrite bytes still to be read.
TEST(NibbleCodec, EncodesAndDecodesInPlace) {
  char buffer[16] = "Az\xE9";
  ASSERT_EQ(EncryptNovell(buffer, buffer), 6);
  EXPECT_STREQ(buffer, "417:>9");
  ASSERT_EQ(DecryptNovell(buffer, buffer), 3);
  EXPECT_STREQ(buffer, "Az\xE9");
}

}  // namespace
