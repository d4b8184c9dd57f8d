// Listing a section's keys into a StringList, and the distinct server names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_items.h"
#include "profile/section_keys.h"
#include "tests/support/profile_folder.h"

TEST(SectionKeys, ListsKeysInFileOrderOrNothing) {
  const std::string longName(300, 'k');
  std::string file = "[Keys]\r\nzeta=1\r\nalpha=2\r\nZeta=3\r\n; a comment\r\nmid=\r\n[Empty]\r\n[Long]\r\n";
  file.append(longName).append("=v\r\n");
  WriteProfile(file);
  struct Row {
    const char* label;
    const char* section;
    Names expect;
  } rows[] = {
      {"file order, repeats kept", "Keys", {"zeta", "alpha", "Zeta", "mid"}},
      {"section name in another case", "KEYS", {"zeta", "alpha", "Zeta", "mid"}},
      {"present but empty", "Empty", {"(null)"}},
      {"missing", "Missing", {"(null)"}},
      {"a name longer than a value stays whole", "Long", {longName}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(TakeItems(ListSectionKeys(row.section)), row.expect);
  }
}

TEST(SectionKeys, NamesBeyondTheListingAreCutByThePlatformNotOverrun) {
  std::string file = "[Many]\r\n";
  for (int i = 0; i < 300; ++i) file.append("key_number_").append(std::to_string(1000 + i)).append("=x\r\n");
  WriteProfile(file);
  Names names = TakeItems(ListSectionKeys("Many"));
  ASSERT_GT(names.size(), 200u);  // 15 bytes a name: about 270 of them fit the 4096 bytes
  EXPECT_LT(names.size(), 300u);
  EXPECT_EQ(names.front(), "key_number_1000");
  for (const std::string& name : names) EXPECT_LE(name.size(), 15u);
}

TEST(SectionKeys, ServerNamesAreDistinctWithTheFirstSpellingKept) {
  struct Row {
    const char* label;
    std::string file;
    Names expect;
  } rows[] = {
      {"A b a B c", "[Servers]\r\nA=1\r\nb=2\r\na=3\r\nB=4\r\nc=5\r\n", {"A", "b", "c"}},
      {"no repeats", "[Servers]\r\nx=1\r\ny=2\r\n", {"x", "y"}},
      {"empty section", "[Servers]\r\n[Other]\r\nk=v\r\n", {"(null)"}},
      {"no section", "[Other]\r\nk=v\r\n", {"(null)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    WriteProfile(row.file);
    EXPECT_EQ(TakeItems(ListServerNames()), row.expect);
  }
}
