// The server choice without its window: the selected entry in the exchange buffer, its display text,
// and what OK and Cancel leave in the exchange buffer, the comment buffer and the profile file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "base/text_copy.h"
#include "state/module_state.h"
#include "tests/support/profile_folder.h"
#include "ui/server_choice.h"

namespace {

constexpr char kServers[] =
    "[Servers]\r\nA=TCP:a,1:ua:pa\r\nB=PIPE:hostb:userb:secret ; spare\r\nC=VXD:c\r\n";

std::string Describe(const char* name) {
  char description[kDisplayTextSize];
  DescribeServer(name, description);
  return description;
}

TEST(ServerSelection, EntryWithCommentInExchangeAndMaskedDisplayText) {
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
    EXPECT_EQ(Describe(row.name), row.description);
    EXPECT_STREQ(g_module.exchange, "left over") << "describing loads nothing";
    LoadServerEntry(row.name);
    EXPECT_STREQ(g_module.exchange, row.exchange);
  }
}

// OK and Cancel after a selection: what stays in the exchange and comment buffers, and the file.
TEST(ServerChoice, OkAndCancelLeaveTheBuffersAndTheFile) {
  enum class Button { kOk, kCancel };
  struct Row {
    const char* label;
    const char* name;
    Button button;
    const char* exchange;
    const char* comment;
    std::string profile;
  };
  const Row rows[] = {
      {"OK moves the chosen key last and cuts its comment off", "B", Button::kOk, "PIPE:hostb:userb:secret",
       "spare", "[Servers]\r\nA=TCP:a,1:ua:pa\r\nC=VXD:c\r\nB=PIPE:hostb:userb:secret ; spare\r\n"},
      {"OK with an empty name writes nothing", "", Button::kOk, "", "", kServers},
      {"OK with a name without entry writes nothing", "Q", Button::kOk, "", "", kServers},
      {"Cancel empties the exchange buffer and leaves the file", "B", Button::kCancel, "", "left over",
       kServers},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile(kServers);
    CopyText(g_module.comment, "left over");
    LoadServerEntry(row.name);
    if (row.button == Button::kOk) {
      EXPECT_TRUE(AcceptServerChoice(row.name));
    } else {
      CancelServerChoice();
    }
    EXPECT_STREQ(g_module.exchange, row.exchange);
    EXPECT_STREQ(g_module.comment, row.comment);
    EXPECT_EQ(ReadProfile(), row.profile);
  }
}

// An entry that cannot be moved (a profile that may not be written) stays where it is, and OK tells
// its caller; the buffers are as after any OK, and the entry that an admin removed while the list was
// shown is not written again.
TEST(AcceptServerChoice, AnEntryThatCannotBeMovedStaysAndIsReported) {
#ifndef _WIN32  // Wine run by root writes a read-only file, which Windows refuses: this half is Linux's
  WriteProfile(kServers);
  LoadServerEntry("B");
  ASSERT_EQ(::chmod(ProfileFile().c_str(), 0444), 0);
  EXPECT_FALSE(AcceptServerChoice("B"));
  ASSERT_EQ(::chmod(ProfileFile().c_str(), 0644), 0);
  EXPECT_STREQ(g_module.exchange, "PIPE:hostb:userb:secret");
  EXPECT_STREQ(g_module.comment, "spare");
  EXPECT_EQ(ReadProfile(), kServers);
#endif

  LoadServerEntry("B");
  WriteProfile("[Servers]\r\nA=TCP:a,1:ua:pa\r\nC=VXD:c\r\n");
  EXPECT_TRUE(AcceptServerChoice("B"));
  EXPECT_EQ(ReadProfile(), "[Servers]\r\nA=TCP:a,1:ua:pa\r\nC=VXD:c\r\n");
}

// A line without a key name ("=value") in the section, wherever it stands, is no line of the chosen
// key's name: the key moves last, and the nameless line stays where it was.
TEST(AcceptServerChoice, MovesPastALineWithoutAKeyName) {
  struct Row {
    const char* label;
    const char* before;
    const char* after;
  };
  const Row rows[] = {
      {"nameless line first", "[Servers]\r\n=orphan\r\nA=TCP:a\r\nC=VXD:c\r\n",
       "[Servers]\r\n=orphan\r\nC=VXD:c\r\nA=TCP:a\r\n"},
      {"nameless line between", "[Servers]\r\nB=VXD:b\r\n=orphan\r\nA=TCP:a\r\nC=VXD:c\r\n",
       "[Servers]\r\nB=VXD:b\r\n=orphan\r\nC=VXD:c\r\nA=TCP:a\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile(row.before);
    LoadServerEntry("A");
    EXPECT_TRUE(AcceptServerChoice("A"));
    EXPECT_EQ(ReadProfile(), row.after);
  }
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
    LoadServerEntry("L");
    AcceptServerChoice("L");
    EXPECT_STREQ(g_module.exchange, "TCP:h,1:u:p");
    EXPECT_EQ(ReadProfile(), row.rewritten ? "[Servers]\r\nA=TCP:a\r\nL=" + entry + "\r\n" : before);
  }
}

}  // namespace
