// Which localized resource module the dialogs try, in which order: the pure part of the loader, apart
// from the module and locale services so it can be checked on its own.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr const char* kLibraryFileName = "qlogin32.dll";          // the library finds itself by this
inline constexpr const char* kResourceModulePattern = "qlogin32%s.dll";  // %s: abbreviated language name
inline constexpr size_t kAbbreviationSize = 4;  // three letters (LOCALE_SABBREVLANGNAME) and a NUL
inline constexpr int kLocaleAttempts = 3;
inline constexpr uint32_t kLocaleUserDefault = 0x0400;
inline constexpr uint32_t kLocaleNeutral = 0;

struct LocaleSequence {
  uint32_t locales[kLocaleAttempts];
};

// The user's default locale, then its language with the default sublanguage, then the neutral locale.
LocaleSequence BuildLocaleSequence(uint32_t userLocale);

// Cuts a module path just after its last backslash, keeping it: what is left is the directory. A path
// without a backslash becomes the empty text, so candidates are bare names for the library search.
void KeepDirectory(char* path);

// Writes directory + pattern, with the first "%s" of pattern replaced by abbreviation, into out (size
// bytes). The pattern is never used as a format. Returns false, with out the empty text, when the name
// does not fit: a cut name would load some other file.
bool ComposeCandidateName(const char* directory, const char* pattern, const char* abbreviation, char* out,
                          size_t size);
