// A profile file the tool makes for a password: readable by its owner alone from its first byte.
#pragma once
#include <string>

// Makes path as an empty file for its owner alone when there is none (mode 0600; on Windows a list
// that inherits nothing and grants SYSTEM and Administrators full control, the user Modify), never
// through a link, never over a file that appeared meanwhile; the profile writer then keeps those
// permissions. Returns true when it made it, so that a write that fails can take the empty file away.
bool MakeOwnerOnlyProfile(const std::string& path);

// Removes the empty file MakeOwnerOnlyProfile made, after a write into it failed.
void RemoveMadeProfile(const std::string& path);
