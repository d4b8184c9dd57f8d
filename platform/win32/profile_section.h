// Reads of one key or one section through the system's profile functions, whole however long, for the
// edits that the system makes in several calls (a move, a rename) and must check or put back.
#pragma once
#include <string>
#include <vector>

namespace platform::win32 {

// A value longer than this is not edited: it could not be put back whole if a write failed.
inline constexpr unsigned long kLongestValue = 1ul << 20;

enum class Stored { kValue, kNoKey, kTooLong };

// The key's whole value as the system reads it.
Stored ReadWholeValue(const char* section, const char* key, const char* file, std::string* value);

// The section's lines as the system lists them ("name=value", or a line's text when it has no '=');
// comments and blank lines are not listed. False when the section is too long to read whole.
bool ReadSectionLines(const char* section, const char* file, std::vector<std::string>* lines);

// The indexes of the listed lines whose name is key (letter case ignored, as the system matches); a
// line's name is the text before its '=' (all of it when there is none).
std::vector<size_t> LinesOfKey(const std::vector<std::string>& lines, const char* key);

}  // namespace platform::win32
