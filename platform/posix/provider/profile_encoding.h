// The text encodings of a profile file as Windows tells them apart: a UTF-16LE byte order mark makes
// the file UTF-16, read as text of the code page (UTF-8 here); anything else is 8-bit text as it is.
#pragma once
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform::provider {

// The encoding of a file's bytes, by its first ones.
inline ProfileEncoding EncodingOf(std::string_view bytes) {
  return EncodingOfFirstBytes(bytes.data(), bytes.size());
}

// The UTF-16LE text after the byte order mark as UTF-8. A code unit with no character (a surrogate
// without its partner) becomes '?', as Windows' conversion to the code page makes a character it has
// no byte for; an odd last byte is no code unit and is dropped.
std::string Utf16LeToUtf8(std::string_view units);

}  // namespace platform::provider
