// What is wrong with where the library looks for the profile file: the set-up mistakes that leave it
// without a file (KORVAINI naming the file, holding quotes, naming a missing folder), each in words.
#pragma once
#include <string>
#include <vector>

// What lies at a path, as far as the library's reads care: a file, nothing, or something it cannot
// read as a profile (a folder, a FIFO, a device).
enum class PathKind { kFile, kMissing, kFolder, kOther };

struct ProfileLocation {
  std::string path;      // the file the library uses
  bool fromVariable;     // KORVAINI named its folder (else the default folder)
  std::string variable;  // KORVAINI's value, when it is set
  bool exists;           // a file of that name is there
  PathKind kind;         // what is there, the link followed
  // Mistakes that keep the library from ever finding a file there, most telling first.
  std::vector<std::string> mistakes;
  // What a missing file means, when it is missing for no mistake of KORVAINI's.
  std::string missingNote;
  bool fromOption = false;  // named by --profile: KORVAINI plays no part
};

// The location of path (the library's profile path) and what is wrong with it; fromOption when the
// command line named the file, so that KORVAINI plays no part.
ProfileLocation InspectProfileLocation(const std::string& path, bool fromOption = false);
