// The line view of a profile file that the write checks compare: each line with its own ending.
#pragma once
#include <string>
#include <vector>

namespace fuzz {

// Splits bytes into lines, each keeping its ending (CRLF, LF or CR); the last may have none.
std::vector<std::string> SplitLines(const std::string& bytes);

// True when after differs from before in at most removed whole lines taken out and added lines put in,
// at one place, every other line byte-identical. A last line without an ending may gain one.
bool ChangedAtOnePlace(const std::string& before, const std::string& after, size_t removed, size_t added);

}  // namespace fuzz
