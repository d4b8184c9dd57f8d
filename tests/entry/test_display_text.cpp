// The display text of the server dialog: entries without a password as stored, others recomposed
// with the password masked, and composed texts cut to the 256-byte buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/text_copy.h"
#include "entry/display_text.h"
#include "state/module_state.h"
#include "tests/support/guarded_buffer.h"

namespace {

struct DisplayCase {
  const char* label;
  const char* text;
  const char* display;
};

const DisplayCase kDisplayCases[] = {
    {"server without entry", "", ""},
    {"no password: as stored", "TCP:dbhost:dbuser", "TCP:dbhost:dbuser"},
    {"no password: case and ';' kept", "tcp:dbhost;Main", "tcp:dbhost;Main"},
    {"no password: blanks kept", "  tcp : h ; note ", "  tcp : h ; note "},
    {"default port shown", "tcp:dbhost:dbuser:secret", "TCP:dbhost,6001:dbuser:******"},
    {"port and description", "TCP:dbhost,7000:dbuser:pw;Main server",
     "TCP:dbhost,7000:dbuser:**   ; Main server"},
    {"empty port shown as default", "PIPE:srv,:dbuser:pw", "PIPE:srv,6001:dbuser:**"},
    {"vxd hides the host", "VXD:srv:dbuser:pw", "VXD::dbuser:**"},
    // the password goes with the username: an empty username hides both
    {"password without username", "TCP:dbhost::pw", "TCP:dbhost,6001"},
    {"vxd with password only", "VXD:::pw", "VXD"},
    {"other protocol", "XYZ:srv:dbuser:pw", "XYZ::dbuser:**"},
    {"empty protocol", ":srv:u:pw;d", "::u:**   ; d"},
    {"password with colons", "TCP:h,1:u:a:b", "TCP:h,1:u:***"},
};

TEST(GetEntryDisplayText, WorkedExamples) {
  for (const DisplayCase& c : kDisplayCases) {
    SCOPED_TRACE(c.label);
    char out[kDisplayTextSize];
    std::memset(out, 0x5A, sizeof(out));
    GetEntryDisplayText(c.text, out);
    EXPECT_STREQ(out, c.display);
  }
}

TEST(GetEntryDisplayText, LeavesTheDescriptionInTheCommentBuffer) {
  char out[kDisplayTextSize];
  CopyText(g_module.comment, "before");
  GetEntryDisplayText("", out);
  EXPECT_STREQ(g_module.comment, "before");
  GetEntryDisplayText("TCP:h:u:pw ; main", out);
  EXPECT_STREQ(g_module.comment, "main");
}

// A TCP entry with every field at its widest composes to more than its own length; with a growing
// description the composed text goes from just below the buffer to past it, and is then cut at the end.
TEST(GetEntryDisplayText, ComposedTextLongerThanTheBufferIsCut) {
  const std::string fields =
      std::string(31, 'h') + "," + std::string(15, '9') + ":" + std::string(63, 'u') + ":";
  const std::string stars(15, '*');
  const size_t rows[] = {118, 119, 120, 123};  // description lengths: composed 254, 255, 256, 259
  for (size_t descLength : rows) {
    SCOPED_TRACE(descLength);
    const std::string desc(descLength, 'd');
    const std::string text = "TCP:" + fields + std::string(15, 'p') + ";" + desc;
    ASSERT_LE(text.size(), kEntryTextSize - 1);
    GuardedBuffer out(kDisplayTextSize);
    GetEntryDisplayText(text.c_str(), out.data());
    const std::string full = "TCP:" + fields + stars + "   ; " + desc;
    EXPECT_EQ(out.Text(), full.substr(0, kDisplayTextSize - 1));
    EXPECT_TRUE(out.GuardsIntact());
  }
}

TEST(FormatConnectionEntry, ComposesFromTheFieldsAsGiven) {
  // The protocol of a record that did not come from the parser is still compared without case.
  ConnectionEntry entry{"pipe", "srv", "", "user", "**", "desc"};
  char out[kDisplayTextSize];
  FormatConnectionEntry(&entry, out);
  EXPECT_STREQ(out, "pipe:srv,6001:user:**   ; desc");
}

}  // namespace
