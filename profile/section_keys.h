// Listing the keys of a profile section.
#pragma once

#include "profile/string_list.h"

// The number of texts in a sequence of NUL-terminated texts ended by an empty text; 0 for null.
int CountStrings(const char* sequence);

// What an empty name (a "=value" line) in a listing means: the end of the names, as for every walk of
// the library, or a name passed over, for a tool that edits every key of the file.
enum class EmptyName { kEndsTheList, kPassedOver };

// A new list of the section's key names in file order, repeats included, however many there are, or
// null when the section is missing or empty. Names are kept whole; an empty name ends them, so a
// section whose first key has an empty name gives a list of no names, count 0 (unless passed over,
// where the platform lists such names: Wine lists none behind one that comes first).
StringList ListSectionKeys(const char* section, EmptyName empty = EmptyName::kEndsTheList);

// Whether section holds key (letter case ignored), by reading it rather than listing it: a key of empty
// name, and the keys a listing does not reach behind one, are found too.
bool SectionHoldsKey(const char* section, const char* key);

// A new list of the distinct keys of "Servers" in file order (letter case ignored, the first spelling
// kept), or null when the section has no keys.
StringList ListServerNames();
