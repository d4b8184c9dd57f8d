// The text hash and the six-character encoded password, through encrypt and EncryptPswd.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codec/password_code.h"
#include "qlogin32.h"
#include "tests/support/guarded_buffer.h"

namespace {

// Each row runs under SCOPED_TRACE, so a failing hash names its row; a null text hashes like the
// empty text, to 0.
TEST(HashText, WorkedExamples) {
  std::string ascending;  // bytes 1 to 255: most steps write to position b itself, some wrap around
  // The loop starts at 1 because a 0 byte would end the C string early, which leaves 255 bytes in
  // all.
  for (int b = 1; b <= 255; ++b) ascending += static_cast<char>(b);
  struct Row {
    const char* label;
    const char* text;
    uint32_t hash;
  } rows[] = {
      {"abc", "abc", 394356},
      {"letter case counts", "ABC", 270432},
      {"bytes above 0x7F are unsigned", "\xE9", 2794},
      {"empty", "", 0},
      {"null", nullptr, 0},
      {"bytes 1 to 255", ascending.c_str(), 621061542},  // worked out apart from this code
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(HashText(row.text), row.hash);
  }
}

// Digit value 0 prints as 'A' and 26 as '0', so small hashes end in 'A' padding, as with 36 giving
// "_AAAAA".
TEST(EncodeHash, SixBase37DigitsLeastSignificantFirst) {
  struct Row {
    const char* label;
    uint32_t hash;
    const char* code;
  } rows[] = {
      {"zero", 0, "AAAAAA"},
      {"digit 36 is '_'", 36, "_AAAAA"},
      {"digit 26 is '0'", 26, "0AAAAA"},
      {"largest hash: sixth digit never past 'V'", 0x57FFFFFF, "22I2KV"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Sized for the six digits and the NUL that EXPECT_STREQ relies on.
    char code[kPasswordCodeSize];
    EncodeHash(row.hash, code);
    EXPECT_STREQ(code, row.code);
  }
}

TEST(Encrypt, BothExportsWriteExactlySevenBytes) {
  struct Row {
    const char* label;
    const char* text;
    const char* code;
  } rows[] = {
      {"abc", "abc", "KC3HAA"},
      {"ABC", "ABC", "_TMFAA"},
      {"0xE9", "\xE9", "TBCAAA"},
      {"empty", "", "AAAAAA"},
      {"null reads as empty", nullptr, "AAAAAA"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Both exports share encrypt's signature and write the same code; only the returned value
    // differs, 0 against 6.
    struct Export {
      const char* name;
      decltype(&encrypt) function;
      int result;
    } exports[] = {{"encrypt", encrypt, 0}, {"EncryptPswd", EncryptPswd, 6}};
    for (auto [name, function, result] : exports) {
      SCOPED_TRACE(name);
      // The buffer holds exactly kPasswordCodeSize bytes, so its guards catch any write past the
      // NUL.
      GuardedBuffer out(kPasswordCodeSize);
      EXPECT_EQ(function(row.text, out.data()), result);
      EXPECT_EQ(out.Bytes(), std::string(row.code, kPasswordCodeSize));
      EXPECT_TRUE(out.GuardsIntact());
    }
  }
}

TEST(Encrypt, LeavesTheTextAloneAndANullCodeUnwritten) {
  // The text is a writable array, so any write into it would show in the comparison below.
  char text[] = "abc";
  char code[kPasswordCodeSize];
  encrypt(text, code);
  EXPECT_STREQ(text, "abc");
  // With no code buffer, both exports return 0.
  EXPECT_EQ(encrypt("abc", nullptr), 0);
  EXPECT_EQ(EncryptPswd("abc", nullptr), 0);
}

}  // namespace
