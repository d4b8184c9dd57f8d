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

TEST(SectionKeys, EveryKeyIsListedHoweverLongTheSection) {
  // 300 names of 15 bytes overflow the first 4096-byte answer; one name longer than it overflows it
  // alone. An empty name ("=x") ends the names, as it ends a list of texts: a listing that starts with
  // one is a list of none (Wine answers it as an empty listing, the library tells the two apart).
  std::string many = "[Many]\r\n";
  Names manyNames;
  for (int i = 0; i < 300; ++i) {
    manyNames.push_back(std::string("key_number_").append(std::to_string(1000 + i)));
    many.append(manyNames.back()).append("=x\r\n");
  }
  const std::string huge(5000, 'h');
  WriteProfile(many + "[Huge]\r\na=1\r\n" + huge + "=2\r\nz=3\r\n" +
               "[EmptyFirst]\r\n=x\r\nMServer=A\r\n = y\r\nb=2\r\n[OnlyEmpty]\r\n=x\r\n" +
               "[EmptyInside]\r\na=1\r\n=x\r\nb=2\r\n");
  struct Row {
    const char* label;
    const char* section;
    Names expect;
  } rows[] = {
      {"300 names", "Many", manyNames},
      {"a name longer than the first answer", "Huge", {"a", huge, "z"}},
      {"an empty name first: a list of none", "EmptyFirst", {}},
      {"only empty names: a list of none", "OnlyEmpty", {}},
      {"the names before an empty one", "EmptyInside", {"a"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(TakeItems(ListSectionKeys(row.section)), row.expect);
  }
}

// Whether a key is there is read, not listed: the keys a listing ends before are found as well.
TEST(SectionKeys, HoldsKeyFindsWhatAListingDoesNotReach) {
  WriteProfile("[S]\r\nempty=\r\nlong=" + std::string(300, 'v') + "\r\n=x\r\nbehind=1\r\n[Plain]\r\na=1\r\n");
  struct Row {
    const char* section;
    const char* key;
    bool held;
  } rows[] = {
      {"S", "empty", true},  {"s", "EMPTY", true},    {"S", "long", true},  {"S", "", true},
      {"S", "behind", true}, {"S", "missing", false}, {"Plain", "", false}, {"Missing", "a", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.section) + "/" + row.key);
    EXPECT_EQ(SectionHoldsKey(row.section, row.key), row.held);
  }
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
