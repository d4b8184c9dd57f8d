// Reading one cleaned value from the profile file, and rewriting one value.
#pragma once

// Reads section/key of the profile file into dest (len bytes, len >= 1): the comment from the first ';'
// cut off unless keepComment is nonzero, then trimmed. At most len - 1 characters are kept; the rest of
// dest's len bytes is filled with NULs. Returns the length placed in dest; 0 and the empty text for a
// missing or empty value (the comment buffer then stays untouched). A null dest or len < 1 writes
// nothing and returns 0.
int ReadProfileValue(const char* section, const char* key, int keepComment, char* dest, int len);

// Removes key from section of file and writes it again with value, so it ends up last in its section.
// An empty or null key does nothing (a null key would remove the whole section).
void WriteProfileValue(const char* section, const char* key, const char* value, const char* file);
