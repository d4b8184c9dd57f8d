// The profile check's look at the lines of the file, as the provider classified them, for what the
// profile services silently skip or cut.
#include <string>
#include <string_view>
#include <unordered_map>

#include "cli/profile_check.h"
#include "platform/profile_text/profile_query.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"

using platform::provider::FoldName;
using platform::provider::Line;
using platform::provider::LineKind;
using platform::provider::ParsedProfile;
using platform::provider::SameName;
using platform::provider::SectionSpan;

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

int Number(uint32_t index) { return static_cast<int>(index) + 1; }

void ByteOrderMark(const ParsedProfile& profile, std::vector<CheckProblem>* out) {
  if (std::string_view(profile.bytes).substr(0, kUtf8Mark.size()) != kUtf8Mark) return;
  const bool header = profile.bytes.size() > kUtf8Mark.size() && profile.bytes[kUtf8Mark.size()] == '[';
  out->push_back({1, "", "",
                  std::string("UTF-8 byte order mark: Windows takes it as part of the first line") +
                      (header ? ", so the section on it cannot be found" : "") + "; save the file without it",
                  ""});
}

// Entries before the first header belong to no section and are never read.
void BeforeFirstSection(const ParsedProfile& profile, std::vector<CheckProblem>* out) {
  const uint32_t end = profile.sections.empty() ? static_cast<uint32_t>(profile.lines.size())
                                                : profile.sections.front().header;
  const bool marked = std::string_view(profile.bytes).substr(0, kUtf8Mark.size()) == kUtf8Mark;
  for (uint32_t i = marked ? 1 : 0; i < end; ++i) {  // the marked first line has its own message
    const Line& line = profile.lines[i];
    if (line.kind != LineKind::kKey && line.kind != LineKind::kEntry) continue;
    const std::string_view text = profile.Text(line.nameBegin, line.end);
    out->push_back(
        {Number(i), "", "",
         // Appended rather than "\"" + std::string: g++ 12 at -O2 and above warns wrongly of
         // overlapping copies (-Wrestrict) in operator+(const char*, string&&).
         std::string("\"").append(text).append("\" comes before the first section and can never be read"),
         ""});
  }
}

// A key of empty name (a "=value" line) ends the section's key listing: the keys after it are never
// walked by the resolution nor offered by the server dialog, though each still reads by its name.
void HiddenBehindEmptyName(const ParsedProfile& profile, const SectionSpan& span, const std::string& section,
                           std::vector<CheckProblem>* out) {
  uint32_t empty = 0;
  int hidden = 0;
  for (uint32_t i = span.header + 1; i < span.stop; ++i) {
    const Line& line = profile.lines[i];
    if (line.kind != LineKind::kKey) continue;
    if (empty != 0) {
      ++hidden;
    } else if (profile.Name(line).empty()) {
      empty = i;
    }
  }
  if (hidden == 0) return;
  out->push_back({Number(empty), section, "",
                  "a key of empty name ends the listing of the section's keys: " +
                      (hidden == 1 ? std::string("the key after it is")
                                   : std::to_string(hidden) + " keys after it are") +
                      " never listed (not by the resolution, not by the server dialog); "
                      "give it a name or remove the line",
                  ""});
}

// Per section: a header without ']', a section whose name came before (its keys are never read), and
// values longer than a read takes; in [Brontel], keys repeated (only the first is read).
void Sections(const ParsedProfile& profile, std::vector<CheckProblem>* out) {
  std::unordered_map<std::string, uint32_t> firstSection;  // folded name -> header line index
  for (size_t s = 0; s < profile.sections.size(); ++s) {
    const SectionSpan& span = profile.sections[s];
    const Line& header = profile.lines[span.header];
    const std::string name(profile.Name(header));
    if (profile.Text(header.nameEnd, header.end).find(']') == std::string_view::npos) {
      out->push_back({Number(span.header), name, "",
                      "the section header has no ']': Windows takes the rest of the line as its name", ""});
    }
    if (const auto [first, isFirst] = firstSection.try_emplace(FoldName(name), span.header); !isFirst) {
      out->push_back({Number(span.header), name, "",
                      "the section appears again (first on line " + std::to_string(Number(first->second)) +
                          "); its keys here are never read: merge the two",
                      ""});
    }
    const bool brontel = SameName(name, kBrontelSection);
    HiddenBehindEmptyName(profile, span, name, out);
    std::unordered_map<std::string, uint32_t> firstKey;  // in [Brontel]: folded name -> line index
    for (uint32_t i = span.header + 1; i < span.stop; ++i) {
      const Line& line = profile.lines[i];
      if (line.kind != LineKind::kKey) continue;
      const std::string key(profile.Name(line));
      const size_t length = platform::provider::StripQuotes(profile.Value(line)).size();
      if (length > kValueSize - 1) {
        out->push_back({Number(i), name, key,
                        "the value has " + std::to_string(length) + " characters; only the first " +
                            std::to_string(kValueSize - 1) + " are read",
                        ""});
      }
      if (!brontel) continue;
      if (const auto [first, isFirst] = firstKey.try_emplace(FoldName(key), i); !isFirst) {
        out->push_back({Number(i), name, key,
                        "the key appears again (first on line " + std::to_string(Number(first->second)) +
                            "); only the first is read",
                        ""});
      }
    }
  }
}

}  // namespace

void CheckProfileLines(const ParsedProfile& profile, std::vector<CheckProblem>* out) {
  ByteOrderMark(profile, out);
  BeforeFirstSection(profile, out);
  Sections(profile, out);
}

int LineOfKey(const ParsedProfile& profile, const char* section, const std::string& key) {
  const SectionSpan* span = platform::provider::FindSection(profile, section);
  if (span == nullptr) return 0;
  const int64_t found = platform::provider::FindKeyLine(profile, *span, key);
  return found < 0 ? 0 : static_cast<int>(found) + 1;
}
