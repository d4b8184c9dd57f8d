// The StringList: a counted list of separately allocated texts in movable global memory. The list
// block holds the count and then one item handle per slot; the list owns its items. A null handle is
// no list (count -1). Every list is made and freed within one call of an export.
#pragma once
#include <cstdint>

#include "platform/platform.h"

using StringList = platform::MemHandle;

StringList ResizeStringList(StringList list, int32_t count);
void FreeStringList(StringList list);
int32_t GetStringListCount(StringList list);
platform::MemHandle GetStringListItem(StringList list, int32_t index);
// Copies the item's whole text into buffer, which the caller sizes for it; the empty text if none.
char* GetStringListText(char* buffer, StringList list, int32_t index);
// As GetStringListText, but never writes more than size bytes (the text is cut to fit).
char* GetStringListTextBounded(char* buffer, int size, StringList list, int32_t index);
StringList SetStringListItem(StringList list, int32_t index, const char* text);
StringList AddUniqueString(StringList list, const char* text);
void ReverseStringList(StringList list);
