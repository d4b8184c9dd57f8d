// The StringList: a counted list of separately allocated texts in movable global memory. The list
// block holds the count and then one item handle per slot; the list owns its items. A null handle is
// no list (count -1). Every list is made and freed within one call of an export.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

using StringList = platform::MemHandle;

// Layout of a list block: the signed 32-bit count leads, padded to one handle, then one item handle per
// slot. On 32-bit Windows that is 4 + 4 * count bytes; on 64-bit Linux 8 + 8 * count. Code that reads
// slots directly locks the list and takes slot i at kStringListSlotsOffset + i * kStringListSlotSize
// (the offset of the first slot, in bytes).
inline constexpr size_t kStringListSlotSize = sizeof(platform::MemHandle);
inline constexpr size_t kStringListSlotsOffset = sizeof(platform::MemHandle) > sizeof(int32_t)
                                                     ? sizeof(platform::MemHandle)
                                                     : sizeof(int32_t);

// A list of count slots: from the null list a new one with every slot empty; else the given list, with
// the items past a smaller count freed and new slots empty. The handle never changes. A negative
// count, or memory refused, leaves the list as it was (null stays null).
StringList ResizeStringList(StringList list, int32_t count);
// Frees every item and the list; the null list is ignored.
void FreeStringList(StringList list);
// The count; -1 for the null list.
int32_t GetStringListCount(StringList list);
// The item handle of a slot (null for an empty slot, a null list or an index outside the list).
platform::MemHandle GetStringListItem(StringList list, int32_t index);
// Copies the item's text into buffer (size bytes, the text cut to fit; a size below 1 or a null buffer
// writes nothing); the empty text for an empty slot. Names listed from the profile file can be of any
// length: a caller that needs the whole of one reads it through StringListItemText.
char* GetStringListText(char* buffer, int size, StringList list, int32_t index);
// Sets slot index to a copy of text (null reads as the empty text); index == count appends. Any other
// index changes nothing. Returns the list, null for the null list.
StringList SetStringListItem(StringList list, int32_t index, const char* text);
// Appends text unless an item equals it with letter case ignored; the null list becomes a new list.
// Returns the list.
StringList AddUniqueString(StringList list, const char* text);
// Reverses the order of the items in place.
void ReverseStringList(StringList list);

// A slot's whole text read where it lies, without a copy, for as long as this reader lives; the empty
// text for an empty slot, no list or an index outside it. The list must not change meanwhile.
class StringListItemText {
 public:
  StringListItemText(StringList list, int32_t index);
  ~StringListItemText();
  StringListItemText(const StringListItemText&) = delete;
  StringListItemText& operator=(const StringListItemText&) = delete;
  const char* text() const { return text_ != nullptr ? text_ : ""; }

 private:
  platform::MemHandle item_;
  const char* text_;
};
