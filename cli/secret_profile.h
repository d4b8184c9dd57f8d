// A profile file the tool makes for a password: readable by its owner alone from its first byte.
#pragma once
#include <string>

// Makes path as an empty file of mode 0600 when there is none (never through a link, never over a
// file that appeared meanwhile); the profile writer then keeps that mode. Returns true when it made
// it, so that a write that fails can take the empty file away again.
bool MakeOwnerOnlyProfile(const std::string& path);

// Removes the empty file MakeOwnerOnlyProfile made, after a write into it failed.
void RemoveMadeProfile(const std::string& path);
