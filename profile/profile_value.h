// Reading one cleaned value from the profile file, and rewriting one value.
#pragma once

// Reads section/key of the profile file into dest (len bytes, len >= 1): the comment from the first ';'
// cut off unless keepComment is nonzero, then trimmed. At most len - 1 characters are kept; the rest of
// dest's len bytes is filled with NULs. Returns the length placed in dest; 0 and the empty text for a
// missing or empty value (the comment buffer then stays untouched). A null dest or len < 1 writes
// nothing and returns 0.
int ReadProfileValue(const char* section, const char* key, int keepComment, char* dest, int len);

// Writes key with value as the last key of its section of file, in one change (the platform's
// MoveProfileKeyLast): what removing it and writing it again gives, with no step between that could
// lose it. Only a key the section holds is written; an empty or null key does nothing (a null key would
// name the whole section). False when the file could not be changed; the entry is then kept.
bool MoveProfileValueLast(const char* section, const char* key, const char* value, const char* file);
