// Listing the keys of a profile section.
#pragma once

#include "profile/string_list.h"

// The number of texts in a sequence of NUL-terminated texts ended by an empty text; 0 for null.
int CountStrings(const char* sequence);

// A new list of the section's key names in file order, repeats included, however many there are, or
// null when the section is missing or empty. Names are kept whole; empty names are passed over (a
// section of only "=value" lines gives a list of no names, count 0).
StringList ListSectionKeys(const char* section);

// A new list of the distinct keys of "Servers" in file order (letter case ignored, the first spelling
// kept), or null when the section has no keys.
StringList ListServerNames();
