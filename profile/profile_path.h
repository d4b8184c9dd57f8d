// Where the profile file KORVA.INI lies: in $KORVAINI, else in the Windows directory (/etc on Linux).
#pragma once
#include <cstddef>

inline constexpr char kProfileFileName[] = "KORVA.INI";

// The full path of the profile file, computed on the first call and fixed for the process (a later
// change of KORVAINI has no effect). The empty text when the file cannot be named within kPathSize
// bytes (a directory of more than 249 characters) or the Windows directory cannot be had: the library
// then works without a profile file, reading defaults and writing nothing, rather than open a path
// cut short, which would name some other file.
const char* GetProfilePath();

// Fills out (kPathSize bytes) with the directory the location rule gives now: $KORVAINI when it is
// defined, even empty, else the Windows directory. Returns false, with out empty, when KORVAINI holds
// kPathSize characters or more or the Windows directory query fails.
bool GetProfileDirectory(char* out);

// Writes directory, separator unless the directory already ends with it, and KORVA.INI into out
// (kPathSize bytes). Returns false, with out empty, when the path would exceed kPathSize - 1 characters.
bool ComposeProfilePath(char* out, const char* directory, char separator);
