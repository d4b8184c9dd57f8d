// The default text of a profile read as Windows hands it back, for both platforms' profile services.
#pragma once
#include <string_view>

namespace platform {

// A null default reads as the empty text, and trailing spaces (only spaces) are dropped.
std::string_view ProfileDefaultText(const char* def);

}  // namespace platform
