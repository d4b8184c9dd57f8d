// The StringList over movable global memory, and CountStrings. Leaked item blocks show up under the
// native build's leak checker.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "list_items.h"
#include "profile/section_keys.h"
#include "profile/string_list.h"

namespace {

// A list holding these texts, built by appending as callers do.
StringList MakeList(const Names& texts) {
  // Each text is set at an index equal to the current count, which appends it, and the list that
  // comes back is kept for the next round.
  StringList list = ResizeStringList(nullptr, 0);
  for (const std::string& text : texts)
    list = SetStringListItem(list, GetStringListCount(list), text.c_str());
  return list;
}

}  // namespace

TEST(StringList, NullListReadsAsNoList) {
  char buffer[8] = "junk";
  // A null list reports a count of -1, while an empty list reports 0, so a caller can tell no list
  // from an empty one.
  EXPECT_EQ(GetStringListCount(nullptr), -1);
  EXPECT_EQ(GetStringListItem(nullptr, 0), nullptr);
  // The buffer starts out holding "junk", so reading back "" shows that the call wrote a
  // terminator even with no list to read.
  EXPECT_STREQ(GetStringListText(buffer, sizeof buffer, nullptr, 0), "");
  EXPECT_EQ(SetStringListItem(nullptr, 0, "a"), nullptr);
  ReverseStringList(nullptr);
  FreeStringList(nullptr);
  EXPECT_EQ(ResizeStringList(nullptr, -1), nullptr);  // a negative count makes no list
}

TEST(StringList, ResizeFromNothingToZeroGivesAnEmptyList) {
  StringList list = ResizeStringList(nullptr, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(GetStringListCount(list), 0);
  FreeStringList(list);
}

TEST(StringList, SetAppendsAtCountReplacesBelowAndIgnoresBeyond) {
  StringList list = MakeList({"a", "b", "c"});
  EXPECT_EQ(SetStringListItem(list, 3, "d"), list);
  EXPECT_EQ(ItemsOf(list), (Names{"a", "b", "c", "d"}));
  // An index past the count (5 with a count of 4) or a negative index leaves the list as it was
  // and still returns the same list.
  EXPECT_EQ(SetStringListItem(list, 5, "x"), list);
  EXPECT_EQ(SetStringListItem(list, -1, "x"), list);
  EXPECT_EQ(ItemsOf(list), (Names{"a", "b", "c", "d"}));
  EXPECT_EQ(SetStringListItem(list, 1, "bee"), list);
  EXPECT_EQ(ItemsOf(list), (Names{"a", "bee", "c", "d"}));
  EXPECT_EQ(SetStringListItem(list, 0, nullptr), list);  // a null text is stored as the empty text
  // The empty text stored for a null text is a real item with its own handle, unlike the empty
  // slots made by growing the list.
  EXPECT_NE(GetStringListItem(list, 0), nullptr);
  EXPECT_EQ(ItemsOf(list), (Names{"", "bee", "c", "d"}));
  FreeStringList(list);
}

TEST(StringList, ShrinkingFreesItemsAndRegrowingGivesEmptySlots) {
  StringList list = MakeList({"one", "two", "three", "four", "five"});
  // Going from 5 items to 2 drops "three", "four" and "five", and their blocks must be freed here.
  EXPECT_EQ(ResizeStringList(list, 2), list);
  EXPECT_EQ(ItemsOf(list), (Names{"one", "two"}));
  EXPECT_EQ(ResizeStringList(list, 5), list);
  ASSERT_EQ(GetStringListCount(list), 5);
  for (int32_t i = 2; i < 5; ++i) {
    SCOPED_TRACE(i);
    char buffer[8];
    // Filling the buffer with '#' means that a read which writes nothing would fail the "" check
    // below.
    std::memset(buffer, '#', sizeof buffer);
    // A slot added by growing holds no item at all (a null handle), yet its text still reads as
    // "".
    EXPECT_EQ(GetStringListItem(list, i), nullptr);
    EXPECT_STREQ(GetStringListText(buffer, sizeof buffer, list, i), "");
  }
  EXPECT_EQ(ResizeStringList(list, 5), list);  // the same count changes nothing
  // A negative count leaves the list at 5 items and returns it unchanged, as the next check shows.
  EXPECT_EQ(ResizeStringList(list, -3), list);
  EXPECT_EQ(ItemsOf(list), (Names{"one", "two", "", "", ""}));
  FreeStringList(list);
}

TEST(StringList, ItemsOutsideTheListReadAsNothing) {
  StringList list = MakeList({"a"});
  char buffer[4] = "xyz";
  // Index 1 is already outside a list of one item, just as -1 is.
  EXPECT_EQ(GetStringListItem(list, 1), nullptr);
  EXPECT_EQ(GetStringListItem(list, -1), nullptr);
  EXPECT_STREQ(GetStringListText(buffer, sizeof buffer, list, 7), "");
  FreeStringList(list);
}

TEST(StringList, ReverseSwapsEndsTowardsTheMiddle) {
  struct Row {
    const char* label;
    Names before;
    Names after;
  } rows[] = {
      {"even", {"a", "b", "c", "d"}, {"d", "c", "b", "a"}},
      {"odd", {"a", "b", "c"}, {"c", "b", "a"}},
      {"one item", {"a"}, {"a"}},
      {"empty", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // The odd row keeps its middle item in place, and the empty row checks that reversing zero
    // items does nothing.
    StringList list = MakeList(row.before);
    ReverseStringList(list);
    EXPECT_EQ(ItemsOf(list), row.after);
    FreeStringList(list);
  }
}

TEST(StringList, ReverseMovesHandlesNotTexts) {
  StringList list = MakeList({"a", "b"});
  // The handle of the first item is kept so that, after reversing, it can be found at index 1.
  // This shows that items swap handles rather than copying their texts.
  platform::MemHandle first = GetStringListItem(list, 0);
  ReverseStringList(list);
  EXPECT_EQ(GetStringListItem(list, 1), first);
  FreeStringList(list);
}

TEST(StringList, AddUniqueKeepsTheFirstSpellingOfANameMetAgain) {
  StringList list = MakeList({"Server1"});
  // "SERVER1" matches "Server1" with letter case ignored, so nothing is added and the stored
  // spelling stays as it was.
  EXPECT_EQ(AddUniqueString(list, "SERVER1"), list);
  EXPECT_EQ(ItemsOf(list), (Names{"Server1"}));
  EXPECT_EQ(AddUniqueString(list, "Server2"), list);
  EXPECT_EQ(ItemsOf(list), (Names{"Server1", "Server2"}));
  FreeStringList(list);

  // Given a null list, AddUniqueString makes a new list holding just the one name.
  StringList made = AddUniqueString(nullptr, "only");
  EXPECT_EQ(ItemsOf(made), (Names{"only"}));
  FreeStringList(made);
}

TEST(StringList, AddUniqueComparesWholeNamesLongerThanAValue) {
  // Names past 255 characters are compared whole, not through a 256-byte copy.
  std::string longName(300, 'n');
  // The two names share their first 255 characters and differ at index 255 ('n' against 'X'). A
  // comparison of only the first 255 characters would call them equal and drop the second name.
  std::string sameStart = longName.substr(0, 255) + "X";
  StringList list = AddUniqueString(nullptr, longName.c_str());
  list = AddUniqueString(list, sameStart.c_str());
  EXPECT_EQ(ItemsOf(list), (Names{longName, sameStart}));
  FreeStringList(list);
}

TEST(StringList, BoundedTextCutsToTheBufferAndWritesNoFurther) {
  StringList list = MakeList({"abcdefghij"});
  struct Row {
    const char* label;
    int size;
    const char* expect;  // null: nothing written
  } rows[] = {
      {"roomy", 16, "abcdefghij"}, {"exact", 11, "abcdefghij"}, {"one short", 10, "abcdefghi"},
      {"one byte", 1, ""},         {"zero", 0, nullptr},        {"negative", -4, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    char buffer[24];
    std::memset(buffer, '#', sizeof buffer);
    // Writing at buffer + 4 leaves four '#' bytes in front. Any change to those, or to bytes past
    // the written part, is a stray write. The call returns the buffer it was given even when it
    // writes nothing.
    EXPECT_EQ(GetStringListText(buffer + 4, row.size, list, 0), buffer + 4);
    // The written part includes the terminator. For example, "one short" writes 9 characters and a
    // NUL, which is bytes 4 to 13.
    size_t written = row.expect != nullptr ? std::strlen(row.expect) + 1 : 0;
    if (row.expect != nullptr) {
      EXPECT_STREQ(buffer + 4, row.expect);
    }
    for (size_t i = 0; i < sizeof buffer; ++i) {
      if (i < 4 || i >= 4 + written) {
        EXPECT_EQ(buffer[i], '#') << "byte " << i;
      }
    }
  }
  FreeStringList(list);
}

TEST(StringList, TheHandleSurvivesManyGrowths) {
  StringList list = ResizeStringList(nullptr, 0);
  // Each of the 500 appends returns the same list handle, so the handle stays valid while the
  // storage behind it grows.
  for (int i = 0; i < 500; ++i) EXPECT_EQ(SetStringListItem(list, i, std::to_string(i).c_str()), list);
  ASSERT_EQ(GetStringListCount(list), 500);
  // The last item still reads back correctly after all that growth.
  EXPECT_STREQ(StringListItemText(list, 499).text(), "499");
  FreeStringList(list);
}

TEST(CountStrings, CountsTextsUpToTheEmptyOne) {
  struct Row {
    const char* label;
    const char* sequence;  // the literal adds the last NUL
    int count;
  } rows[] = {
      {"three", "A\0BB\0C\0", 3},
      {"starts with NUL", "\0A\0", 0},
      {"one", "key\0", 1},
      {"null", nullptr, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Counting stops at the first empty text. For "A\0BB\0C\0" plus the literal's own NUL, that
    // gives A, BB and C, so 3. A leading NUL gives 0, and a null pointer gives 0.
    EXPECT_EQ(CountStrings(row.sequence), row.count);
  }
}
