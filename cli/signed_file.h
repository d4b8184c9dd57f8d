// The file whose signature a command hands on: checked before anything is decided, since the library
// signs a file it cannot open as 0 without a word.
#pragma once
#include <string>

// The errno of opening path as the signature does, or 0 when it opens.
int SignedFileError(const std::string& path);

// Ends the command with a failure that names the reason unless path can be opened for signing. A
// path named like the profile file is signed all the same, with a note that it is not the profile.
void RequireSignableFile(const std::string& path);
