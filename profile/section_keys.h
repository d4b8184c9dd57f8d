// Listing the keys of a profile section.
#pragma once

#include "profile/string_list.h"

// The number of texts in a sequence of NUL-terminated texts ended by an empty text; 0 for null.
int CountStrings(const char* sequence);

// A new list of the section's key names in file order, repeats included, however many there are, or
// null when the section is missing or empty. Names are kept whole; an empty name (a "=value" line)
// ends them, so a section whose first key has an empty name gives a list of no names, count 0.
StringList ListSectionKeys(const char* section);

// Whether section holds key (letter case ignored), by reading it rather than listing it: a key of empty
// name, and the keys a listing does not reach behind one, are found too.
bool SectionHoldsKey(const char* section, const char* key);

// A new list of the distinct keys of "Servers" in file order (letter case ignored, the first spelling
// kept), or null when the section has no keys.
StringList ListServerNames();
