// The connect string of an entry under both sets of rules: settled by the profile file, and chosen in
// the server dialog. One row per entry shows the three places where the rules differ.
#include <gtest/gtest.h>

#include <string>

#include "connection/connect_string.h"
#include "tests/support/guarded_buffer.h"

namespace {

constexpr char kNone[] = "<none>";  // the rules give no connect string

std::string Build(const char* text, const ConnectRules& rules, size_t* fullLength = nullptr) {
  ConnectionEntry entry;
  ParseConnectionEntry(text, &entry);
  GuardedBuffer out(kConnectSize);
  const bool built = BuildConnectString(entry, rules, out.data(), kConnectSize, fullLength);
  EXPECT_TRUE(built ? out.GuardsIntact() : out.Untouched());
  return built ? out.Text() : kNone;
}

TEST(BuildConnectString, ByProtocolUnderBothRules) {
  struct Row {
    const char* label;
    const char* entry;
    const char* automatic;
    const char* interactive;
  };
  const Row rows[] = {
      {"TCP with port", "TCP:db1,1972", "CN_IPTCP:db1[1972]", "CN_IPTCP:db1[1972]"},
      {"TCP without ',' gets the parser's port", "TCP:db1", "CN_IPTCP:db1[6001]", "CN_IPTCP:db1[6001]"},
      {"TCP with ',' and no port", "TCP:db1,", "CN_IPTCP:db1[6001]", "CN_IPTCP:db1[]"},
      {"lower-case protocol", "tcp:db1,1972", "CN_IPTCP:db1[1972]", "CN_IPTCP:db1[1972]"},
      {"PIPE", "PIPE:db2,7", "CN_NP:db2[7]", "CN_NP:db2[7]"},
      {"PIPE with ',' and no port", "pipe:db2,:u", "CN_NP:db2[6001]", "CN_NP:db2[]"},
      {"VXD with a host", "VXD:hostv", "CN_VXD:hostv", "CN_VXD:VBXSERVER"},
      {"VXD without host", "VXD", "CN_VXD:VBXSERVER", "CN_VXD:VBXSERVER"},
      {"unknown protocol", "xyz:h:u:p", kNone, "XYZ"},
      {"empty entry", "", kNone, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(Build(row.entry, kAutomaticRules), row.automatic);
    EXPECT_EQ(Build(row.entry, kInteractiveRules), row.interactive);
  }
}

TEST(BuildConnectString, LongestTextsAreCutWithinTheBufferAndTheirLengthTold) {
  // A 31-character host and a 15-character port make 57 characters; 51 and a NUL fit.
  const std::string host(31, 'h');
  const std::string port(15, '9');
  const std::string whole = "CN_IPTCP:" + host + "[" + port + "]";
  for (const ConnectRules* rules : {&kAutomaticRules, &kInteractiveRules}) {
    size_t fullLength = 0;
    EXPECT_EQ(Build(("TCP:" + host + "," + port).c_str(), *rules, &fullLength),
              whole.substr(0, kConnectSize - 1));
    EXPECT_EQ(fullLength, whole.size());
  }
}

}  // namespace
