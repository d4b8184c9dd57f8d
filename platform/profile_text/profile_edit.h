// One change to a profile as Windows makes it: whole lines are replaced, inserted or removed, and every
// other byte of the file stays as it was.
#pragma once
#include <string>
#include <string_view>

#include "platform/profile_text/profile_lines.h"

namespace platform::provider {

enum class EditKind {
  kSet,            // section, key and value: replace the key's line or add the key (and section)
  kDeleteKey,      // the first matching key line of the first matching section goes
  kDeleteSection,  // its header and its entry lines go; comments and blank lines stay
  kMoveLast,       // the first matching key line goes and key=value follows the section's last key line;
                   // a key the section does not hold is not written
  kRenameKey,      // the first matching key line gets newKey as its name; the rest of the line stays
};

struct ProfileEdit {
  EditKind kind;
  std::string_view section;  // as the caller gave them: leading and trailing spaces are dropped here
  std::string_view key;
  std::string_view value;        // written verbatim
  std::string_view newKey = {};  // the name kRenameKey gives the key (spaces at its ends dropped)
};

// Applies the edit to the profile's bytes. Returns false (and leaves out alone) when the bytes would
// not change: a missing key or section to delete, move or rename, or a value already stored as it
// would be written (a key to move already last, as it would be written; a key already spelt newKey).
// Lines written here end with the file's first line break.
bool EditProfile(const ParsedProfile& profile, const ProfileEdit& edit, std::string* out);

}  // namespace platform::provider
