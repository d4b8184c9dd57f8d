// Private folders under the system's temporary folder, without a test framework, so that the tests,
// the benchmarks and the fuzz targets make them one way.
#pragma once
#include <string>

// Makes a new folder whose name starts with prefix and ends in a random number, and returns its path;
// the empty text when none could be made.
std::string MakeScratchFolder(const std::string& prefix);

// A folder of this process's own: made at the first call, removed with everything in it when the
// process ends. A process that cannot make it stops at once.
const std::string& ProcessScratchFolder();
