// The connection entry parser: the grammar's cases, fields cut at their widths, the comment buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/text_copy.h"
#include "entry/connection_entry.h"
#include "state/module_state.h"
#include "tests/support/guarded_buffer.h"

namespace {

struct ParseCase {
  const char* label;
  const char* text;
  const char* protocol;
  const char* host;
  const char* port;
  const char* username;
  const char* password;
  const char* description;
};

const ParseCase kParseCases[] = {
    {"empty text", "", "", "", "", "", "", ""},
    {"default port", "tcp:dbhost:dbuser", "TCP", "dbhost", "6001", "dbuser", "", ""},
    {"port and description", "TCP:dbhost,7000:dbuser;Main server", "TCP", "dbhost", "7000", "dbuser", "",
     "Main server"},
    // a ',' with nothing after it suppresses the default port
    {"empty port", "TCP:dbhost,:dbuser", "TCP", "dbhost", "", "dbuser", "", ""},
    {"pipe host only", "pipe:srv", "PIPE", "srv", "6001", "", "", ""},
    // the default port is set only once a server part is reached
    {"protocol only", "TCP", "TCP", "", "", "", "", ""},
    {"protocol and colon", "TCP:", "TCP", "", "", "", "", ""},
    {"empty username", "TCP:dbhost:", "TCP", "dbhost", "6001", "", "", ""},
    {"vxd without host", "VXD::dbuser", "VXD", "", "", "dbuser", "", ""},
    {"no protocol", ":dbhost:dbuser", "", "dbhost", "", "dbuser", "", ""},
    {"description only", ";spare server", "", "", "", "", "", "spare server"},
    {"colons in password", "TCP:h:u:p:q::r", "TCP", "h", "6001", "u", "p:q::r", ""},
    {"semicolons in description", "TCP:dbhost:dbuser;a;b", "TCP", "dbhost", "6001", "dbuser", "", "a;b"},
    {"blanks around every field", "  tcp : dbhost , 7000 : dbuser ; note ", "TCP", "dbhost", "7000", "dbuser",
     "", "note"},
    {"blank inside host", "TCP:my host:dbuser", "TCP", "my host", "6001", "dbuser", "", ""},
    {"password and description", "PIPE:db2,7001:u:pw ; spare", "PIPE", "db2", "7001", "u", "pw", "spare"},
    {"other protocol keeps its port empty", "xyz:srv:u:p", "XYZ", "srv", "", "u", "p", ""},
    {"second comma stays in port", "TCP:h,1,2:u", "TCP", "h", "1,2", "u", "", ""},
    {"blanks only", " \t ", "", "", "", "", "", ""},
};

void ExpectEntry(const ConnectionEntry& entry, const ParseCase& c) {
  EXPECT_STREQ(entry.protocol, c.protocol);
  EXPECT_STREQ(entry.host, c.host);
  EXPECT_STREQ(entry.port, c.port);
  EXPECT_STREQ(entry.username, c.username);
  EXPECT_STREQ(entry.password, c.password);
  EXPECT_STREQ(entry.description, c.description);
}

TEST(ParseConnectionEntry, GrammarCases) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.label);
    ConnectionEntry entry;
    std::memset(&entry, 0x5A, sizeof(entry));  // the parser must write every field
    ParseConnectionEntry(c.text, &entry);
    ExpectEntry(entry, c);
  }
}

TEST(ParseConnectionEntry, LeavesCallersTextAlone) {
  char text[] = " tcp : h ; note ";
  ConnectionEntry entry;
  ParseConnectionEntry(text, &entry);
  EXPECT_STREQ(text, " tcp : h ; note ");
}

// The record sits between guard bytes; every field is overfilled in turn, and the field must hold the
// first width - 1 characters while its neighbours keep exactly their own values.
TEST(ParseConnectionEntry, OverlongFieldsAreCutAtTheirWidth) {
  const std::string longText(200, 'X');  // upper case, so the protocol row reads the same
  struct Row {
    const char* label;
    std::string text;
    ParseCase expected;
  };
  const std::string cut15(15, 'X'), cut31(31, 'X'), cut63(63, 'X'), cut127(127, 'X');
  const Row rows[] = {
      {"protocol", longText + ":h,1:u:p;d", {"", "", cut15.c_str(), "h", "1", "u", "p", "d"}},
      {"host", "TCP:" + longText + ",1:u:p;d", {"", "", "TCP", cut31.c_str(), "1", "u", "p", "d"}},
      {"port", "TCP:h," + longText + ":u:p;d", {"", "", "TCP", "h", cut15.c_str(), "u", "p", "d"}},
      {"username", "TCP:h,1:" + longText + ":p;d", {"", "", "TCP", "h", "1", cut63.c_str(), "p", "d"}},
      {"password", "TCP:h,1:u:" + longText + ";d", {"", "", "TCP", "h", "1", "u", cut15.c_str(), "d"}},
      {"description", "TCP:h,1:u:p;" + longText, {"", "", "TCP", "h", "1", "u", "p", cut127.c_str()}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // The record in a guarded buffer of its size (it holds only characters): no field writes past it.
    static_assert(alignof(ConnectionEntry) == 1);
    GuardedBuffer guarded(sizeof(ConnectionEntry));
    auto* entry = reinterpret_cast<ConnectionEntry*>(guarded.data());
    ParseConnectionEntry(row.text.c_str(), entry);
    ExpectEntry(*entry, row.expected);
    EXPECT_TRUE(guarded.GuardsIntact());
  }
}

TEST(ParseConnectionEntry, TakesAtMost255Characters) {
  // the description is cut by the work buffer first, then by its field
  std::string text = "TCP:h,1:u:p;" + std::string(300, 'd');
  ConnectionEntry entry;
  ParseConnectionEntry(text.c_str(), &entry);
  EXPECT_EQ(std::strlen(entry.description), kDescriptionSize - 1);
  // a ';' beyond the 255th character is never seen
  std::string late = std::string(251, ' ') + "TCP:h;note";
  ParseConnectionEntry(late.c_str(), &entry);
  EXPECT_STREQ(entry.protocol, "TCP");
  EXPECT_STREQ(entry.host, "");
  EXPECT_STREQ(entry.description, "");
}

TEST(ParseConnectionEntry, DescriptionPassesThroughTheCommentBuffer) {
  ConnectionEntry entry;
  CopyText(g_module.comment, "before");
  ParseConnectionEntry("", &entry);
  EXPECT_STREQ(g_module.comment, "before") << "an empty text leaves the comment buffer alone";
  ParseConnectionEntry("TCP:h", &entry);
  EXPECT_STREQ(g_module.comment, "") << "an entry without ';' empties it";
  ParseConnectionEntry("TCP:h ; note", &entry);
  EXPECT_STREQ(g_module.comment, "note");
}

}  // namespace
