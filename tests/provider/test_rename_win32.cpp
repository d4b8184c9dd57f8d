// RenameProfileKey through the system's profile functions: the key keeps its place where the section can
// be rewritten whole, the entry moves last (and nothing is lost) where it cannot, and a rename that
// would hide or lose an entry changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace {

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The section's key names in file order, as the system lists them.
std::string KeysOf(const char* section, const std::string& file) {
  char names[1024] = {};
  platform::GetPrivateProfileStringA(section, nullptr, "", names, sizeof names, file.c_str());
  std::string listed;
  for (const char* name = names; *name != '\0'; name += std::strlen(name) + 1)
    listed.append(listed.empty() ? "" : " ").append(name);
  return listed;
}

constexpr char kThree[] =
    "[Servers]\r\nprod=TCP:p,1 ; main\r\ntest=TCP:t,1\r\ndev=TCP:d,1\r\n[Brontel]\r\nMServer=prod\r\n";
constexpr char kCommented[] =
    "[Servers]\r\n; the main one\r\nprod=TCP:p,1\r\ntest=TCP:t,1\r\n[Brontel]\r\nMServer=prod\r\n";

struct Rename {
  const char* label;
  const char* before;
  const char* key;
  const char* newKey;
  const char* keysAfter;   // [Servers] as listed afterwards
  const char* valueAfter;  // the new name's value afterwards
};

TEST(RenameWin32, KeepsThePlaceWhereTheSectionCanBeRewrittenAndMovesLastWhereNot) {
  const Rename kRows[] = {
      {"the first of three keeps its place", kThree, "PROD", "live", "live test dev", "TCP:p,1 ; main"},
      {"letter case only", kThree, "prod", "Prod", "Prod test dev", "TCP:p,1 ; main"},
      {"no such key: nothing to do", kThree, "spare", "live", "prod test dev", ""},
      {"a comment in the section: moved last, the comment kept", kCommented, "prod", "live", "test live",
       "TCP:p,1"},
  };
  const TempFolder folder;
  const std::string file = folder.PathOf("KORVA.INI");
  for (const Rename& row : kRows) {
    SCOPED_TRACE(row.label);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << row.before;
    EXPECT_TRUE(platform::RenameProfileKey("Servers", row.key, row.newKey, file.c_str()));
    EXPECT_EQ(KeysOf("Servers", file), row.keysAfter);
    char value[32] = {};
    platform::GetPrivateProfileStringA("Servers", row.newKey, "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, row.valueAfter);
    EXPECT_EQ(KeysOf("Brontel", file), "MServer");
    if (row.before == kCommented) {
      EXPECT_NE(ReadAll(file).find("; the main one"), std::string::npos);
    }
  }
}

TEST(RenameWin32, ARenameThatWouldHideOrLoseAnEntryChangesNothing) {
  const Rename kRows[] = {
      {"onto another key's name", kThree, "dev", "PROD", nullptr, nullptr},
      {"a name listed twice", "[Servers]\r\nprod=1\r\ntest=2\r\nPROD=3\r\n", "prod", "live", nullptr,
       nullptr},
      {"a new name that reads back as another", kThree, "dev", "a=b", nullptr, nullptr},
      {"an empty new name", kThree, "dev", "", nullptr, nullptr},
      {"a new spelling where the section cannot be rewritten", kCommented, "prod", "PROD", nullptr, nullptr},
  };
  const TempFolder folder;
  const std::string file = folder.PathOf("KORVA.INI");
  for (const Rename& row : kRows) {
    SCOPED_TRACE(row.label);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << row.before;
    EXPECT_FALSE(platform::RenameProfileKey("Servers", row.key, row.newKey, file.c_str()));
    EXPECT_EQ(ReadAll(file), row.before);
  }
}

}  // namespace
