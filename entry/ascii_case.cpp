// ASCII case folding done by hand: the C library's folding follows the locale, the profile's does not.
#include "entry/ascii_case.h"

namespace {

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }

}  // namespace

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = FoldAscii(static_cast<unsigned char>(*a));
    unsigned char cb = FoldAscii(static_cast<unsigned char>(*b));
    if (ca != cb) return false;
    if (ca == '\0') return true;
  }
}
