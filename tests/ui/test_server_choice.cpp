// The server choice without its window: the selected entry in the exchange buffer with its display
// text, and what OK and Cancel leave in the exchange buffer, the comment buffer and the profile file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/text_copy.h"
#include "state/module_state.h"
#include "tests/support/profile_folder.h"
#include "ui/server_choice.h"

namespace {

constexpr char kServers[] =
    "[Servers]\r\nA=TCP:a,1:ua:pa\r\nB=PIPE:hostb:userb:secret ; spare\r\nC=VXD:c\r\n";

std::string Select(const char* name) {
  char description[kDisplayTextSize];
  SelectServer(name, description);
  return description;
}

TEST(SelectServer, EntryWithCommentInExchangeAndMaskedDisplayText) {
  struct Row {
    const char* label;
    const char* name;
    const char* exchange;
    const char* description;
  };
  const Row rows[] = {
      {"password masked, comment kept", "B", "PIPE:hostb:userb:secret ; spare",
       "PIPE:hostb,6001:userb:******   ; spare"},
      {"no password: entry as stored", "C", "VXD:c", "VXD:c"},
      {"name in other letter case", "a", "TCP:a,1:ua:pa", "TCP:a,1:ua:**"},
      {"name without entry", "Q", "", ""},
      {"no selected name", "", "", ""},
  };
  WriteProfile(kServers);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    CopyText(g_module.exchange, "left over");
    EXPECT_EQ(Select(row.name), row.description);
    EXPECT_STREQ(g_module.exchange, row.exchange);
  }
}

TEST(AcceptServerChoice, ChosenKeyMovesLastAndCommentIsCutOff) {
  WriteProfile(kServers);
  Select("B");
  AcceptServerChoice("B");
  EXPECT_STREQ(g_module.exchange, "PIPE:hostb:userb:secret");
  EXPECT_STREQ(g_module.comment, "spare");
  EXPECT_EQ(ReadProfile(),
            "[Servers]\r\nA=TCP:a,1:ua:pa\r\nC=VXD:c\r\nB=PIPE:hostb:userb:secret ; spare\r\n");
}

TEST(AcceptServerChoice, EmptyNameWritesNothing) {
  WriteProfile(kServers);
  Select("");
  AcceptServerChoice("");
  EXPECT_STREQ(g_module.exchange, "");
  EXPECT_EQ(ReadProfile(), kServers);
}

TEST(AcceptServerChoice, NameWithoutEntryIsWrittenEmptyAsTheLastKey) {
  WriteProfile(kServers);
  Select("Q");
  AcceptServerChoice("Q");
  EXPECT_STREQ(g_module.exchange, "");
  EXPECT_EQ(ReadProfile(), std::string(kServers) + "Q=\r\n");
}

// Rewriting what a 256-byte read saw of a longer entry would cut it in the file: it stays as it is.
TEST(AcceptServerChoice, EntryLongerThanAValueIsNotCut) {
  struct Row {
    size_t descriptionLength;
    bool rewritten;
  };
  const std::string head = "TCP:h,1:u:p ; ";
  const Row rows[] = {
      {255 - head.size() - 1, true}, {255 - head.size(), true}, {256 - head.size(), false}, {400, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(head.size() + row.descriptionLength);
    const std::string entry = head + std::string(row.descriptionLength, 'd');
    const std::string before = "[Servers]\r\nL=" + entry + "\r\nA=TCP:a\r\n";
    WriteProfile(before);
    Select("L");
    AcceptServerChoice("L");
    EXPECT_STREQ(g_module.exchange, "TCP:h,1:u:p");
    EXPECT_EQ(ReadProfile(), row.rewritten ? "[Servers]\r\nA=TCP:a\r\nL=" + entry + "\r\n" : before);
  }
}

TEST(CancelServerChoice, EmptiesTheExchangeBufferAndLeavesTheFile) {
  WriteProfile(kServers);
  Select("B");
  CancelServerChoice();
  EXPECT_STREQ(g_module.exchange, "");
  EXPECT_EQ(ReadProfile(), kServers);
}

}  // namespace
