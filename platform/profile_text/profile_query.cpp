// Section and key lookup over a parsed profile.
#include "platform/profile_text/profile_query.h"

namespace platform::provider {

const SectionSpan* FindSection(const ParsedProfile& profile, std::string_view section) {
  section = TrimCallerName(section);
  for (const SectionSpan& span : profile.sections) {
    if (SameName(profile.Name(profile.lines[span.header]), section)) return &span;
  }
  return nullptr;
}

namespace {

// Sections of up to this many lines are scanned; bigger ones get a key table on their second search.
constexpr uint32_t kScannedSectionLines = 64;

// The key's line from the section's table, -1 when absent, or -2 when the section has no table (yet).
int64_t FindIndexedKey(const ParsedProfile& profile, const SectionSpan& span, std::string_view key) {
  if (span.stop - span.header <= kScannedSectionLines) return -2;
  std::lock_guard<std::mutex> lock(profile.index->mutex);
  KeyIndex::Section& table = profile.index->sections[span.header];
  if (table.lines.empty()) {
    if (++table.lookups < 2) return -2;
    for (uint32_t i = span.header + 1; i < span.stop; ++i) {
      const Line& line = profile.lines[i];
      if (line.kind == LineKind::kKey)
        table.lines.try_emplace(FoldName(profile.Name(line)), i);  // first wins
    }
  }
  auto found = table.lines.find(FoldName(key));
  return found == table.lines.end() ? int64_t{-1} : int64_t{found->second};
}

}  // namespace

int64_t FindKeyLine(const ParsedProfile& profile, const SectionSpan& span, std::string_view key) {
  key = TrimCallerName(key);
  if (int64_t indexed = FindIndexedKey(profile, span, key); indexed != -2) return indexed;
  for (uint32_t i = span.header + 1; i < span.stop; ++i) {
    const Line& line = profile.lines[i];
    if (line.kind == LineKind::kKey && SameName(profile.Name(line), key)) return i;
  }
  return -1;
}

bool KeyListedTwice(const ParsedProfile& profile, std::string_view section, std::string_view key) {
  const SectionSpan* span = FindSection(profile, section);
  if (span == nullptr) return false;
  key = TrimCallerName(key);
  int lines = 0;
  for (uint32_t i = span->header + 1; i < span->stop && lines < 2; ++i) {
    const Line& line = profile.lines[i];
    if (line.kind == LineKind::kKey && SameName(profile.Name(line), key)) ++lines;
  }
  return lines > 1;
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace platform::provider
