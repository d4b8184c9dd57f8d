// The permissions of a file that holds passwords on Windows: SYSTEM and Administrators full control, the
// file's user Modify, nothing inherited from the folder. The tool makes a new profile file with them and
// tells how to set them on one that lacks them.
#pragma once
#include <windows.h>

#include <string>

// The icacls line that gives path those permissions (%USERNAME% as the one who runs it).
inline std::string OwnerOnlyFix(const std::string& path) {
  return "icacls \"" + path + "\" /inheritance:r /grant:r SYSTEM:F Administrators:F \"%USERNAME%:M\"";
}

// Those permissions as a security descriptor for the user the process runs as, to be freed with
// LocalFree; nullptr when the process's user or the descriptor cannot be had.
PSECURITY_DESCRIPTOR MakeOwnerOnlyDescriptor();
