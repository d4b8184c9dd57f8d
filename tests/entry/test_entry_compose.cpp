// Composing an entry: the text written for each shape of entry, and every refusal, by field.
#include <gtest/gtest.h>

#include <string>

#include "entry/entry_compose.h"

namespace {

// One row of the table below. A null text with a null refused marks an entry that must be accepted
// but whose text is not compared. maxLength is the length the refusal must report; rows refused
// for a character they hold expect 0.
struct ComposeCase {
  const char* label;
  EntryTexts fields;
  const char* text;     // the entry written, or null when refused
  const char* refused;  // the field named by the refusal
  size_t maxLength;
};

TEST(ComposeConnectionEntry, WritesWhatReadsBackAndRefusesTheRest) {
  // host31 is the widest host accepted and host32 one past it, refused with 31. The last row fills
  // every field to its width: "TCP:" 4 + host 31 + "," 1 + port 15 + ":" 1 + username 63 + ":" 1 +
  // password 15 + " ; " 3 + description 127 gives 261 characters, so the entry itself is refused
  // at 255.
  const std::string host31(31, 'h');
  const std::string host32(32, 'h');
  const std::string description127(127, 'd');
  const std::string username63(63, 'u');
  const ComposeCase cases[] = {
      {"all fields", {"TCP", "db1", "1972", "u", "pw", "main"}, "TCP:db1,1972:u:pw ; main", nullptr, 0},
      {"no port: the default applies", {"PIPE", "db2", "", "", "", ""}, "PIPE:db2", nullptr, 0},
      {"VXD keeps its host", {"VXD", "vh", "", "", "", ""}, "VXD:vh", nullptr, 0},
      {"VXD without a host", {"VXD", "", "", "u", "", ""}, "VXD::u", nullptr, 0},
      {"TCP without a host", {"TCP", "", "", "u", "", ""}, "TCP::u", nullptr, 0},
      {"a password without a username", {"TCP", "h", "", "", "pw", ""}, "TCP:h::pw", nullptr, 0},
      {"a password may hold ':'", {"TCP", "h", "", "u", "a:b", ""}, "TCP:h:u:a:b", nullptr, 0},
      {"a description may hold ';'", {"TCP", "h", "", "", "", "a;b"}, "TCP:h ; a;b", nullptr, 0},
      {"widest host", {"TCP", host31.c_str(), "", "", "", ""}, nullptr, nullptr, 0},
      {"host one too long", {"TCP", host32.c_str(), "", "", "", ""}, nullptr, "host", 31},
      {"host with ':'", {"TCP", "a:b", "", "", "", ""}, nullptr, "host", 0},
      {"host with ','", {"TCP", "a,b", "", "", "", ""}, nullptr, "host", 0},
      {"port with ':'", {"TCP", "h", "1:2", "", "", ""}, nullptr, "port", 0},
      {"username with ':'", {"TCP", "h", "", "a:b", "", ""}, nullptr, "username", 0},
      {"username with ';'", {"TCP", "h", "", "a;b", "", ""}, nullptr, "username", 0},
      {"username with a blank at its end", {"TCP", "h", "", "u ", "", ""}, nullptr, "username", 0},
      {"password with ';'", {"TCP", "h", "", "u", "p;w", ""}, nullptr, "password", 0},
      {"password of 16", {"TCP", "h", "", "u", "pppppppppppppppp", ""}, nullptr, "password", 15},
      {"description with a blank first", {"TCP", "h", "", "", "", " d"}, nullptr, "description", 0},
      {"whole entry over 255",
       {"TCP", host31.c_str(), "123456789012345", username63.c_str(), "123456789012345",
        description127.c_str()},
       nullptr,
       "entry",
       255},
  };
  for (const ComposeCase& c : cases) {
    SCOPED_TRACE(c.label);
    char out[kEntryTextSize];
    // The output buffer has the full entry size, so a refusal can come only from the composer's
    // own checks and not from the buffer.
    const EntryRefusal refusal = ComposeConnectionEntry(c.fields, out);
    if (c.refused != nullptr) {
      ASSERT_NE(refusal.field, nullptr);
      EXPECT_STREQ(refusal.field, c.refused);
      EXPECT_EQ(refusal.maxLength, c.maxLength);
      // A refused entry must leave the output as an empty string, not a part of the entry.
      EXPECT_STREQ(out, "");
      continue;
    }
    // On failure, streaming the field shows which field was wrongly refused.
    ASSERT_EQ(refusal.field, nullptr) << refusal.field;
    // Only the widest-host row has no expected text: acceptance alone is checked there.
    if (c.text != nullptr) {
      EXPECT_STREQ(out, c.text);
    }
  }
}

}  // namespace
