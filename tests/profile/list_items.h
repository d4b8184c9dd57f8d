// The texts of a StringList as a vector, so tests compare whole lists at once.
#pragma once
#include <string>
#include <vector>

#include "profile/string_list.h"

using Names = std::vector<std::string>;

inline Names ItemsOf(StringList list) {
  Names texts;
  for (int32_t i = 0; i < GetStringListCount(list); ++i)
    texts.emplace_back(StringListItemText(list, i).text());
  return texts;
}

// The items of a list, which is then freed; no list reads as {"(null)"}.
inline Names TakeItems(StringList list) {
  if (list == nullptr) return {"(null)"};
  Names texts = ItemsOf(list);
  FreeStringList(list);
  return texts;
}
