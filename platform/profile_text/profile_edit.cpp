// Line splicing for WritePrivateProfileStringA: where Windows puts a new key, a new section, and what
// a deletion removes.
#include "platform/profile_text/profile_edit.h"

#include "platform/profile_text/profile_query.h"

namespace platform::provider {
namespace {

// Replaces bytes [from, to) of the profile by text.
void Splice(const ParsedProfile& profile, uint32_t from, uint32_t to, std::string_view text,
            std::string* out) {
  const std::string& bytes = profile.bytes;
  out->clear();
  out->reserve(bytes.size() - (to - from) + text.size());
  out->append(bytes, 0, from);
  out->append(text);
  out->append(bytes, to, std::string::npos);
}

std::string KeyLine(std::string_view key, std::string_view value, std::string_view eol) {
  std::string line;
  line.reserve(key.size() + value.size() + 1 + eol.size());
  line.append(key).append("=").append(value).append(eol);
  return line;
}

// Where a new key goes: right after the section's last entry line (before trailing comments and blank
// lines), or right after the header when the section has no entries. The line skipped is left out.
uint32_t LastEntryLine(const ParsedProfile& profile, const SectionSpan& span, int64_t skipped) {
  uint32_t after = span.header;
  for (uint32_t i = span.header + 1; i < span.stop; ++i) {
    LineKind kind = profile.lines[i].kind;
    if ((kind == LineKind::kKey || kind == LineKind::kEntry) && i != skipped) after = i;
  }
  return after;
}

// The text of a new key line put after anchor, with a line break first when anchor was an unterminated
// last line.
std::string NewKeyText(const ParsedProfile& profile, const Line& anchor, const ProfileEdit& edit) {
  std::string text;
  if (anchor.next == anchor.end) text.append(profile.eol);
  text.append(KeyLine(TrimCallerName(edit.key), edit.value, profile.eol));
  return text;
}

bool AddSection(const ParsedProfile& profile, const ProfileEdit& edit, std::string* out) {
  const std::string& bytes = profile.bytes;
  *out = bytes;
  // A last line without a line break gets one first; an empty file gets no leading line break.
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') out->append(profile.eol);
  out->append("[").append(TrimCallerName(edit.section)).append("]").append(profile.eol);
  out->append(KeyLine(TrimCallerName(edit.key), edit.value, profile.eol));
  return true;
}

bool SetKey(const ParsedProfile& profile, const SectionSpan& span, const ProfileEdit& edit,
            std::string* out) {
  int64_t found = FindKeyLine(profile, span, edit.key);
  if (found >= 0) {
    // The key keeps its place and its spelling from the file; the line gets the new value.
    const Line& line = profile.lines[static_cast<size_t>(found)];
    std::string text = KeyLine(profile.Name(line), edit.value, profile.eol);
    if (profile.Text(line.begin, line.next) == text) return false;
    Splice(profile, line.begin, line.next, text, out);
    return true;
  }
  const Line& anchor = profile.lines[LastEntryLine(profile, span, -1)];
  Splice(profile, anchor.next, anchor.next, NewKeyText(profile, anchor, edit), out);
  return true;
}

// Removes the key's line and writes it again after the last entry line of what is left: what a delete
// and then a write of the key give, made in one splice.
bool MoveKeyLast(const ParsedProfile& profile, const SectionSpan& span, const ProfileEdit& edit,
                 std::string* out) {
  const int64_t found = FindKeyLine(profile, span, edit.key);
  if (found < 0) return false;
  const Line& moved = profile.lines[static_cast<size_t>(found)];
  const Line& anchor = profile.lines[LastEntryLine(profile, span, found)];
  const std::string text = NewKeyText(profile, anchor, edit);
  const std::string& bytes = profile.bytes;
  std::string result;
  result.reserve(bytes.size() + text.size());
  if (anchor.begin > moved.begin) {
    result.append(bytes, 0, moved.begin);
    result.append(bytes, moved.next, anchor.next - moved.next);
    result.append(text);
    result.append(bytes, anchor.next, std::string::npos);
  } else {
    result.append(bytes, 0, anchor.next);
    result.append(text);
    result.append(bytes, anchor.next, moved.begin - anchor.next);
    result.append(bytes, moved.next, std::string::npos);
  }
  if (result == bytes) return false;
  *out = std::move(result);
  return true;
}

// Gives the key's line its new name: only the name's bytes change, so the blanks around it, the value
// and anything after it stay as they were.
bool RenameKey(const ParsedProfile& profile, const SectionSpan& span, const ProfileEdit& edit,
               std::string* out) {
  const int64_t found = FindKeyLine(profile, span, edit.key);
  if (found < 0) return false;
  const Line& line = profile.lines[static_cast<size_t>(found)];
  const std::string_view name = TrimCallerName(edit.newKey);
  if (profile.Name(line) == name) return false;
  Splice(profile, line.nameBegin, line.nameEnd, name, out);
  return true;
}

bool DeleteSection(const ParsedProfile& profile, const SectionSpan& span, std::string* out) {
  const std::string& bytes = profile.bytes;
  out->clear();
  out->reserve(bytes.size());
  const uint32_t first = profile.lines[span.header].begin;
  out->append(bytes, 0, first);
  for (uint32_t i = span.header; i < span.stop; ++i) {
    const Line& line = profile.lines[i];
    bool removed = i == span.header || line.kind == LineKind::kKey || line.kind == LineKind::kEntry;
    if (!removed) out->append(bytes, line.begin, line.next - line.begin);
  }
  const uint32_t rest =
      span.stop < profile.lines.size() ? profile.lines[span.stop].begin : static_cast<uint32_t>(bytes.size());
  out->append(bytes, rest, std::string::npos);
  return true;
}

}  // namespace

bool EditProfile(const ParsedProfile& profile, const ProfileEdit& edit, std::string* out) {
  const SectionSpan* span = FindSection(profile, edit.section);
  switch (edit.kind) {
    case EditKind::kSet:
      return span == nullptr ? AddSection(profile, edit, out) : SetKey(profile, *span, edit, out);
    case EditKind::kDeleteSection:
      return span != nullptr && DeleteSection(profile, *span, out);
    case EditKind::kMoveLast:
      return span != nullptr && MoveKeyLast(profile, *span, edit, out);
    case EditKind::kRenameKey:
      return span != nullptr && RenameKey(profile, *span, edit, out);
    case EditKind::kDeleteKey: {
      if (span == nullptr) return false;
      int64_t found = FindKeyLine(profile, *span, edit.key);
      if (found < 0) return false;
      const Line& line = profile.lines[static_cast<size_t>(found)];
      Splice(profile, line.begin, line.next, {}, out);
      return true;
    }
  }
  return false;
}

}  // namespace platform::provider
