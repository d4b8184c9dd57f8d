// The one-place change check of the provider's write fuzzing: what a write may change in a file.
#pragma once
#include <string>

namespace fuzz {

// True when after is before with one stretch of bytes replaced, every byte outside it identical, the
// stretch taken out holding at most removed line endings and the one put in at most added (CRLF, LF
// and CR each count as one ending).
bool ChangedAtOnePlace(const std::string& before, const std::string& after, size_t removed, size_t added);

}  // namespace fuzz
