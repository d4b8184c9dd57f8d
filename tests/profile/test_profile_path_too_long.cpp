// A KORVAINI too long for the 260-byte path: the library works without a profile file (defaults in,
// nothing out) instead of opening a path cut short, and stays so when KORVAINI changes later.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "profile/profile_path.h"
#include "profile/profile_value.h"
#include "profile/section_keys.h"
#include "qlogin32.h"
#include "tests/support/profile_folder.h"

TEST(ProfilePathTooLong, NoProfileFileIsUsed) {
  // The folder exists and holds a profile file, but the path through it is one character too long.
  std::string longFolder = ProfileFolder() + "/" + std::string(250 - ProfileFolder().size() - 1, 'x');
  ASSERT_EQ(longFolder.size(), 250u);
  SetVariable("KORVAINI", longFolder.c_str());
  EXPECT_STREQ(GetProfilePath(), "");

  // The test program's own folder, with a file, named again: the path stays empty.
  WriteProfile("[S]\r\nkey=value\r\n");
  SetVariable("KORVAINI", ProfileFolder().c_str());
  EXPECT_STREQ(GetProfilePath(), "");

  char value[256];
  EXPECT_EQ(ReadProfileValue("S", "key", 0, value, sizeof value), 0);
  EXPECT_EQ(GetTarvoProfileInt("S", "key", 7), 7);
  EXPECT_EQ(GetTarvoProfileString("S", "key", "dflt", value, sizeof value), 4);
  EXPECT_STREQ(value, "dflt");
  EXPECT_EQ(ListSectionKeys("S"), nullptr);
  WriteProfileValue("S", "key", "changed", GetProfilePath());
  EXPECT_EQ(ReadProfile(), "[S]\r\nkey=value\r\n");
  EXPECT_EQ(ReadProfileValue("S", "key", 0, value, sizeof value), 0);  // nor kept anywhere else
}
