// Checks of the fuzz targets: a failed one aborts with the property it names. Scratch files and guarded
// buffers come from tests/support, as the tests have them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Aborts with message when condition is false; the message names the broken property.
void Require(bool condition, const char* message);

// Prints label and bytes (non-printable ones as \xNN) to stderr, to show what a failed check saw.
void Show(const char* label, const std::string& bytes);

}  // namespace fuzz
