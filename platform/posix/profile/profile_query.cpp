// Section and key lookup over a parsed profile.
#include "platform/posix/profile/profile_query.h"

namespace platform::provider {

const SectionSpan* FindSection(const ParsedProfile& profile, std::string_view section) {
  section = TrimCallerName(section);
  for (const SectionSpan& span : profile.sections) {
    if (SameName(profile.Name(profile.lines[span.header]), section)) return &span;
  }
  return nullptr;
}

int64_t FindKeyLine(const ParsedProfile& profile, const SectionSpan& span, std::string_view key) {
  key = TrimCallerName(key);
  for (uint32_t i = span.header + 1; i < span.stop; ++i) {
    const Line& line = profile.lines[i];
    if (line.kind == LineKind::kKey && SameName(profile.Name(line), key)) return i;
  }
  return -1;
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace platform::provider
