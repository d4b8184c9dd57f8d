// Whole reads of a key or a section through kernel32, asking again with more room when cut.
#include "platform/win32/profile_section.h"

#include <windows.h>

#include <cstring>

namespace platform::win32 {
namespace {

// No stored value can hold a line break, so a read that gives this default found no key.
constexpr char kAbsent[] = "\n";

}  // namespace

Stored ReadWholeValue(const char* section, const char* key, const char* file, std::string* value) {
  for (DWORD size = 256; size <= kLongestValue; size *= 2) {
    value->assign(size, '\0');
    const DWORD length = ::GetPrivateProfileStringA(section, key, kAbsent, value->data(), size, file);
    if (length + 1 < size) {
      value->resize(length);
      return *value == kAbsent ? Stored::kNoKey : Stored::kValue;
    }
  }
  return Stored::kTooLong;
}

// Read as the section's lines rather than its list of key names: a line without a key name ("=value")
// lists as an empty name, which reads as the end of that list and hides the names after it.
bool ReadSectionLines(const char* section, const char* file, std::vector<std::string>* lines) {
  for (DWORD size = 4096; size <= kLongestValue; size *= 2) {
    std::string text(size, '\0');
    const DWORD length = ::GetPrivateProfileSectionA(section, text.data(), size, file);
    if (length + 2 >= size) continue;  // cut: ask again with more room
    lines->clear();
    for (const char* line = text.data(); *line != '\0'; line += std::strlen(line) + 1)
      lines->emplace_back(line);
    return true;
  }
  return false;
}

std::vector<size_t> LinesOfKey(const std::vector<std::string>& lines, const char* key) {
  std::vector<size_t> found;
  for (size_t i = 0; i < lines.size(); ++i)
    if (::lstrcmpiA(lines[i].substr(0, lines[i].find('=')).c_str(), key) == 0) found.push_back(i);
  return found;
}

}  // namespace platform::win32
