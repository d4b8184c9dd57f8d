// Listing the keys of a profile section.
#pragma once

#include "profile/string_list.h"

// The number of texts in a sequence of NUL-terminated texts ended by an empty text; 0 for null.
int CountStrings(const char* sequence);

// A new list of the section's key names in file order, repeats included, or null when the section is
// missing or empty. Names are kept whole (up to what the kKeyListSize listing holds).
StringList ListSectionKeys(const char* section);

// A new list of the distinct keys of "Servers" in file order (letter case ignored, the first spelling
// kept), or null when the section has no keys.
StringList ListServerNames();
