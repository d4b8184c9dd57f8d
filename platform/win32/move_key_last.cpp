// MoveProfileKeyLast on Windows, whose profile functions are the system's and make a move two calls: a
// delete and a write. The update mutex keeps this library's other instances out between them, each
// result is checked, and an entry deleted but not written back is put back (with its old value, last).
// What this cannot guard: a program that does not take the mutex writing between the two calls, the
// system's own rewrite of the file failing halfway (it is not atomic), and the process ending between
// the delete and the write or a put-back that fails as well: then the entry is gone.
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

// No stored value can hold a line break, so a read that gives this default found no key.
constexpr char kAbsent[] = "\n";
// A value longer than this is not moved: it could not be put back whole if the write failed.
constexpr DWORD kLongestValue = 1u << 20;

enum class Stored { kValue, kNoKey, kTooLong };

// The key's whole value as the system reads it.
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

// How many of the section's key lines have key's name (letter case ignored, as the system matches).
// Read as the section's lines ("name=value"), not as its list of key names: a line without a key name
// ("=value") lists as an empty name, which reads as the end of that list and hides the names after it.
int CountKeyLines(const char* section, const char* key, const char* file) {
  for (DWORD size = 4096; size <= kLongestValue; size *= 2) {
    std::string lines(size, '\0');
    const DWORD length = ::GetPrivateProfileSectionA(section, lines.data(), size, file);
    if (length + 2 >= size) continue;  // cut: ask again with more room
    int count = 0;
    for (const char* line = lines.data(); *line != '\0'; line += std::strlen(line) + 1) {
      const char* equals = std::strchr(line, '=');
      const std::string name = equals != nullptr ? std::string(line, equals) : std::string(line);
      if (::lstrcmpiA(name.c_str(), key) == 0) ++count;
    }
    return count;
  }
  return -1;
}

}  // namespace

bool MoveProfileKeyLast(const char* section, const char* key, const char* value, const char* file) {
  if (file == nullptr || file[0] == '\0' || section == nullptr || key == nullptr || value == nullptr)
    return false;
  const ProfileUpdate update(file);
  if (!update.Held()) return false;  // another instance is stuck between its calls: leave the file be
  std::string old;
  switch (ReadWholeValue(section, key, file, &old)) {
    case Stored::kNoKey:
      return true;  // no entry: nothing to move
    case Stored::kTooLong:
      return false;
    case Stored::kValue:
      break;
  }
  // With a second line of the name, the write after the delete would give that line the new value
  // (its own lost) instead of adding one last: such a key is not moved.
  if (CountKeyLines(section, key, file) != 1) return false;
  if (::WritePrivateProfileStringA(section, key, nullptr, file) == FALSE) return false;
  if (::WritePrivateProfileStringA(section, key, value, file) != FALSE) return true;
  ::WritePrivateProfileStringA(section, key, old.c_str(), file);
  return false;
}

}  // namespace platform
