// The profile file made for a password on Windows: a new file takes its folder's inherited permissions,
// which the tool does not narrow, so the writer makes the file as it makes any other.
#include "cli/secret_profile.h"

bool MakeOwnerOnlyProfile(const std::string&) { return false; }

void RemoveMadeProfile(const std::string&) {}
