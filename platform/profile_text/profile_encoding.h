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

// Text as UTF-16LE code units (no byte order mark): the inverse of Utf16LeToUtf8 for every text that
// came from it without a '?' for a lost unit. A byte that begins no well-formed UTF-8 sequence has no
// character and becomes '?'.
std::string Utf8ToUtf16Le(std::string_view text);

// Whether a UTF-16LE file (mark included) comes back byte for byte from its UTF-8 text: false when a
// unit was lost to '?' or an odd last byte was dropped, so that writing the text back would change
// bytes no edit touched.
bool Utf16LeRoundTrips(std::string_view file);

// A UTF-16LE file of text: the byte order mark, then the text's units.
std::string Utf16LeFile(std::string_view text);

}  // namespace platform::provider
