// The settings exports: the integer and text reads, the packed timeout pair and the namespace map.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "qlogin32.h"
#include "tests/support/guarded_buffer.h"
#include "tests/support/profile_folder.h"

// The low half holds the first number and 65536 times the second is added. For 30,60, that gives
// 30 + 60·65536 = 0x003C001E. A lone number serves as both, so 70000 gives 70000 + 70000·65536,
// which is 0x11711170 once the low half carries upward. For -1 alone, 0xFFFFFFFF + 0xFFFF0000
// wraps to 0xFFFEFFFF.
TEST(Timeouts, PackTheTwoNumbersAsASum) {
  struct Row {
    const char* label;
    const char* line;  // the Timeout line of [Brontel], or none
    uint32_t expect;
  } rows[] = {
      {"absent", nullptr, 0x00000000},
      {"empty", "Timeout=", 0x00000000},
      {"only a comment", "Timeout=; none yet", 0x00000000},
      {"one number", "Timeout=30", 0x001E001E},
      {"two numbers", "Timeout=30,60", 0x003C001E},
      {"nothing after the comma", "Timeout=30,", 0x0000001E},
      {"negative first borrows from the high half", "Timeout=-5,60", 0x003BFFFF},
      {"negative second", "Timeout=30,-1", 0xFFFF001E},
      {"minus one alone", "Timeout=-1", 0xFFFEFFFF},
      {"minus one and zero", "Timeout=-1,0", 0xFFFFFFFF},
      {"above 16 bits carries", "Timeout=70000", 0x11711170},
      {"letters only", "Timeout=soon", 0x00000000},
      {"comment after the number", "Timeout=45 ; seconds", 0x002D002D},
      {"blanks before each number", "Timeout= 7 , 9", 0x00090007},
      {"digits then junk", "Timeout=12ab,3x", 0x0003000C},
      // beyond 32 bits the reading saturates instead of overflowing
      {"too large", "Timeout=99999999999", 0x7FFEFFFF},
      {"too small", "Timeout=-99999999999,2", 0x0001FFFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Each row rewrites the whole file; a row without a line leaves an empty line after MServer.
    WriteProfile(std::string("[Brontel]\r\nMServer=x\r\n") + (row.line != nullptr ? row.line : "") + "\r\n");
    // The cast compares bit patterns, so the negative rows read as unsigned hex.
    EXPECT_EQ(static_cast<uint32_t>(GetBrontelTimeouts()), row.expect);
  }
}

// Pairs are joined with ';'. len counts the NUL, so len 8 holds the 7 characters of "A=1;B=2", and
// len 7 cuts mid-pair to "A=1;B=".
TEST(NamespaceMap, JoinsPairsAndCutsToTheBuffer) {
  struct Row {
    const char* label;
    std::string section;  // the lines of [Namespace], or no section when empty
    int len;
    std::string expect;
  } rows[] = {
      {"no section", "", 100, ""},
      {"len 100", "A=1\r\nB=2\r\n", 100, "A=1;B=2"},
      {"len 8: exactly fits", "A=1\r\nB=2\r\n", 8, "A=1;B=2"},
      {"len 7", "A=1\r\nB=2\r\n", 7, "A=1;B="},
      {"len 5", "A=1\r\nB=2\r\n", 5, "A=1;"},
      {"len 1", "A=1\r\nB=2\r\n", 1, ""},
      {"empty value and comment", "C=\r\nD=x ; note\r\n", 100, "C=;D=x"},
      {"single key", "only=one\r\n", 100, "only=one"},
      {"key over 31 characters: name cut, value of the whole key",
       std::string(40, 'K') + "=v\r\n" + std::string(31, 'K') + "=other\r\n", 100,
       std::string(31, 'K') + "=v;" + std::string(31, 'K') + "=other"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // An empty row section writes no [Namespace] header at all.
    WriteProfile("[Brontel]\r\nMServer=x\r\n" + (row.section.empty() ? "" : "[Namespace]\r\n" + row.section));
    // The guarded buffer catches any byte written outside the len bytes.
    GuardedBuffer buffer(row.len);
    EXPECT_EQ(GetNamespaceMap(buffer.data(), row.len), static_cast<int>(row.expect.size()));
    EXPECT_EQ(buffer.Text(), row.expect);
    EXPECT_TRUE(buffer.GuardsIntact());
  }
}

// The hundred entries of 257 characters each come to well over 20000. The result stops at 16379
// characters; its NUL at index 16379 and the untouched byte after it show that 16380 bytes are
// written.
TEST(NamespaceMap, AMapLongerThanItsWorkTextIsCutThere) {
  std::string section = "[Namespace]\r\n";
  for (int i = 0; i < 100; ++i)
    section += "key" + std::to_string(100 + i) + "=" + std::string(250, 'v') + "\r\n";
  WriteProfile(section);
  std::string out(20000, '#');
  EXPECT_EQ(GetNamespaceMap(out.data(), 20000), 16379);
  EXPECT_EQ(out[16379], '\0');
  EXPECT_EQ(out[16380], '#');
  EXPECT_EQ(out.compare(0, 7, "key100="), 0);
}

// A zero or negative len, or a null buffer, returns 0 and writes nothing.
TEST(NamespaceMap, NoBufferWritesNothing) {
  char out[4] = "xyz";
  EXPECT_EQ(GetNamespaceMap(out, 0), 0);
  EXPECT_EQ(GetNamespaceMap(out, -5), 0);
  EXPECT_STREQ(out, "xyz");
  EXPECT_EQ(GetNamespaceMap(nullptr, 10), 0);
}

// Unlike ReadProfileValue, these exports return the raw text with its comment still attached.
TEST(ProfileExports, IntegerAndTextReadsPassThroughUncleaned) {
  WriteProfile("[S]\r\nnumber=42\r\nnegative=-5\r\nnote=abc ; note\r\nsecond=2\r\n");
  EXPECT_EQ(GetTarvoProfileInt("S", "number", 7), 42);
  EXPECT_EQ(GetTarvoProfileInt("S", "negative", 7), -5);
  EXPECT_EQ(GetTarvoProfileInt("S", "missing", 7), 7);

  struct Row {
    const char* label;
    const char* key;
    int size;
    // The listing length 28 is 6+1+8+1+4+1+6+1, each key name with its NUL.
    std::string expect;  // NULs inside mark a key listing
  } rows[] = {
      {"no comment split", "note", 32, "abc ; note"},
      {"cut to size", "note", 4, "abc"},
      {"default", "missing", 32, "dflt"},
      {"null key lists the keys", nullptr, 32, std::string("number\0negative\0note\0second\0", 28)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    char buffer[40];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetTarvoProfileString("S", row.key, "dflt", buffer, row.size),
              static_cast<int>(row.expect.size()));
    EXPECT_EQ(std::string(buffer, row.expect.size()), row.expect);
    // Bytes from row.size onward stay '#', so size bounds every write, including the NUL.
    for (int i = row.size; i < static_cast<int>(sizeof buffer); ++i) EXPECT_EQ(buffer[i], '#');
  }
}

TEST(ProfileExports, TextReadWithoutABufferWritesNothing) {
  WriteProfile("[S]\r\nk=v\r\n");
  char buffer[4] = "xyz";
  // A size of 0 or -1 leaves the buffer untouched, and a null buffer returns 0.
  EXPECT_EQ(GetTarvoProfileString("S", "k", "d", buffer, 0), 0);
  EXPECT_EQ(GetTarvoProfileString("S", "k", "d", buffer, -1), 0);
  EXPECT_STREQ(buffer, "xyz");
  EXPECT_EQ(GetTarvoProfileString("S", "k", "d", nullptr, 10), 0);
}
