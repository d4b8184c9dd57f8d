// qlogin check: a lint of the profile file for what would make the library read something else than
// the admin wrote, or nothing at all.
#pragma once
#include <ostream>

// Checks the profile file and writes one line per problem to out, then a summary line. Returns the
// number of problems found.
int CheckProfile(std::ostream& out);

// The checks that need the file's own bytes, which the profile services hide: a UTF-8 byte order
// mark, lines before the first section, values longer than a read takes. Returns the problems found.
int CheckProfileBytes(const char* path, std::ostream& out);
