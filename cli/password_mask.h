// How the tool hides a password: one mask whatever its length, so the output tells neither the
// password nor how long it is; an empty password stays empty (there is nothing to hide).
#pragma once
#include <string>

inline constexpr char kPasswordMask[] = "********";

// password, or the mask unless show is set.
std::string MaskedPassword(const char* password, bool show);

// A [Servers] value as the library reads it (comment cut, trimmed) with its password replaced by the
// mask, every other byte as it stands.
std::string MaskedEntryText(const std::string& text);

// The display text of an entry, as the server dialog composes it, with the password masked.
std::string MaskedDisplayText(const std::string& text);
