// Where the profile file KORVA.INI lies: in $KORVAINI, else in the Windows directory (/etc on Linux).
#pragma once
#include <cstddef>

#include "profile/profile_limits.h"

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

// Points every profile access of this process at path for the life of the object, then puts back the
// path that was in use: the admin tool checks several files with the library's own readers. Fits() is
// false, and nothing changes, when path does not fit kPathSize bytes. Not for the library's callers.
class ProfileFileOverride {
 public:
  explicit ProfileFileOverride(const char* path);
  ~ProfileFileOverride();
  ProfileFileOverride(const ProfileFileOverride&) = delete;
  ProfileFileOverride& operator=(const ProfileFileOverride&) = delete;

  bool Fits() const { return fits_; }

 private:
  bool fits_ = false;
  bool savedComputed_ = false;
  char saved_[kPathSize] = {};
};
