// Lookups over a parsed profile with Windows' matching rules: the first matching section is the only
// one searched, the first matching key line wins, comments and lines without '=' are never matched.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/profile_text/profile_lines.h"

namespace platform::provider {

// The first section whose name matches (caller's spaces trimmed), or null.
const SectionSpan* FindSection(const ParsedProfile& profile, std::string_view section);

// Index of the first key line of the section whose name matches, or -1.
int64_t FindKeyLine(const ParsedProfile& profile, const SectionSpan& span, std::string_view key);

// Whether the first matching section holds more than one key line of the name (caller's spaces trimmed).
bool KeyListedTwice(const ParsedProfile& profile, std::string_view section, std::string_view key);

// A value loses one matching outer pair of '"' or '\'' (after the line's blanks were trimmed).
std::string_view StripQuotes(std::string_view value);

// Calls visit(name) for each section name in file order, duplicates included. Nameless sections are
// left out: an empty name would read as the end of the NUL-separated list.
template <typename Visit>
void ForEachSectionName(const ParsedProfile& profile, Visit visit) {
  for (const SectionSpan& span : profile.sections) {
    std::string_view name = profile.Name(profile.lines[span.header]);
    if (!name.empty()) visit(name);
  }
}

// Calls visit(name) for each key of the section in file order, duplicates included; comments, blank
// lines and lines without '=' are left out. A "=value" line is listed with its empty name, as Wine
// lists it (Windows' answer is not known), so a listing may hold an empty name anywhere.
template <typename Visit>
void ForEachKeyName(const ParsedProfile& profile, const SectionSpan& span, Visit visit) {
  for (uint32_t i = span.header + 1; i < span.stop; ++i) {
    const Line& line = profile.lines[i];
    if (line.kind == LineKind::kKey) visit(profile.Name(line));
  }
}

}  // namespace platform::provider
