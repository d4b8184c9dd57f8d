// Listing the keys of a profile section.
#pragma once

#include "profile/string_list.h"

// The number of texts in a sequence of NUL-terminated texts ended by an empty text.
int CountStrings(const char* sequence);

// A new list of the section's key names in file order, or null when the section is missing or empty.
StringList ListSectionKeys(const char* section);

// A new list of the distinct keys of "Servers" in file order (letter case ignored), or null.
StringList ListServerNames();
