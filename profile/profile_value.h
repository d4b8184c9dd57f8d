// Reading one cleaned value from the profile file, and rewriting one value.
#pragma once

// Reads section/key of the profile file into dest (len bytes, len >= 1): the comment from the first ';'
// cut off unless keepComment is nonzero, then trimmed. Returns the length placed in dest; 0 and the
// empty text for a missing or empty value (the comment buffer then stays untouched).
int ReadProfileValue(const char* section, const char* key, int keepComment, char* dest, int len);

// Removes key from section of file and writes it again with value, so it ends up last in its section.
// An empty key does nothing.
void WriteProfileValue(const char* section, const char* key, const char* value, const char* file);
