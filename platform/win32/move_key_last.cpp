// MoveProfileKeyLast on Windows, whose profile functions are the system's and make a move two calls: a
// delete and a write. The update mutex keeps this library's other instances out between them, each
// result is checked, and an entry deleted but not written back is put back (with its old value, last).
// What this cannot guard: a program that does not take the mutex writing between the two calls, the
// system's own rewrite of the file failing halfway (it is not atomic), and the process ending between
// the delete and the write or a put-back that fails as well: then the entry is gone.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/profile_section.h"

namespace platform {
namespace {

using win32::Stored;

// How many of the section's key lines have key's name, or -1 when the section is too long to read whole.
int CountKeyLines(const char* section, const char* key, const char* file) {
  std::vector<std::string> lines;
  if (!win32::ReadSectionLines(section, file, &lines)) return -1;
  return static_cast<int>(win32::LinesOfKey(lines, key).size());
}

}  // namespace

bool MoveProfileKeyLast(const char* section, const char* key, const char* value, const char* file) {
  if (file == nullptr || file[0] == '\0' || section == nullptr || key == nullptr || value == nullptr)
    return false;
  const ProfileUpdate update(file);
  if (!update.Held()) return false;  // another instance is stuck between its calls: leave the file be
  std::string old;
  switch (win32::ReadWholeValue(section, key, file, &old)) {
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
