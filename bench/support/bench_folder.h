// The files a benchmark reads: one private folder per program under the system's temporary folder,
// and the profile file in it.
#pragma once
#include <string>
#include <string_view>

// The program's folder: made at the first call, removed with everything in it when the program ends.
const std::string& BenchFolder();

// Names BenchFolder() in KORVAINI, so that the library's profile file is the KORVA.INI in it, and
// returns that file's path. Call it before the first profile access, which fixes the path.
std::string UseBenchProfileFolder();

// Replaces the file at path with exactly bytes; a benchmark that cannot make its file stops at once.
void WriteBenchFile(const std::string& path, std::string_view bytes);
