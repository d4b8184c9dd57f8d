// Line splitting and classification of profile files.
#include "platform/profile_text/profile_lines.h"

#include <cstring>

#include "platform/profile_text/profile_encoding.h"

namespace platform::provider {
namespace {

// The first c in bytes [from, to), or to when there is none.
uint32_t Find(const std::string& bytes, uint32_t from, uint32_t to, char c) {
  const void* found = std::memchr(bytes.data() + from, c, to - from);
  return found != nullptr ? static_cast<uint32_t>(static_cast<const char*>(found) - bytes.data()) : to;
}

void TrimSpan(const std::string& bytes, uint32_t& begin, uint32_t& end) {
  while (begin < end && IsLineBlank(bytes[begin])) ++begin;
  while (end > begin && IsLineBlank(bytes[end - 1])) --end;
}

void Classify(const std::string& bytes, Line& line) {
  uint32_t first = line.begin;
  while (first < line.end && IsLineBlank(bytes[first])) ++first;
  line.nameBegin = line.nameEnd = line.valueBegin = line.valueEnd = first;
  if (first == line.end) {
    line.kind = LineKind::kBlank;
    return;
  }
  if (bytes[first] == ';') {
    line.kind = LineKind::kComment;
    return;
  }
  if (bytes[first] == '[') {
    line.kind = LineKind::kHeader;
    uint32_t close = Find(bytes, first + 1, line.end, ']');
    line.nameBegin = first + 1;
    line.nameEnd = close;
    TrimSpan(bytes, line.nameBegin, line.nameEnd);
    return;
  }
  uint32_t equals = Find(bytes, first, line.end, '=');
  if (equals == line.end) {
    line.kind = LineKind::kEntry;
    line.nameEnd = line.end;
    TrimSpan(bytes, line.nameBegin, line.nameEnd);
    return;
  }
  line.kind = LineKind::kKey;
  line.nameEnd = equals;
  TrimSpan(bytes, line.nameBegin, line.nameEnd);
  line.valueBegin = equals + 1;
  line.valueEnd = line.end;
  TrimSpan(bytes, line.valueBegin, line.valueEnd);
}

unsigned char AsciiLower(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

ParsedProfile ParseProfile(std::string bytes) {
  ParsedProfile parsed;
  parsed.eol = "\r\n";
  parsed.encoding = EncodingOf(bytes);
  if (bytes.size() > kMaxProfileBytes || parsed.encoding == ProfileEncoding::kUtf16Be) {
    parsed.rewritable = parsed.encoding != ProfileEncoding::kUtf16Be;
    parsed.bytes = std::move(bytes);
    return parsed;
  }
  if (parsed.encoding == ProfileEncoding::kUtf16Le) parsed.rewritable = Utf16LeRoundTrips(bytes);
  parsed.bytes = parsed.encoding == ProfileEncoding::kUtf16Le
                     ? Utf16LeToUtf8(std::string_view(bytes).substr(2))
                     : std::move(bytes);
  const std::string& b = parsed.bytes;
  if (b.size() > kMaxProfileBytes) return parsed;
  const auto size = static_cast<uint32_t>(b.size());
  bool eolSeen = false;
  uint32_t pos = 0;
  uint32_t nextLf = Find(b, 0, size, '\n');  // the next '\n' at or after pos, or size: found once each
  while (pos < size) {
    Line line{};
    line.begin = pos;
    if (nextLf < pos) nextLf = Find(b, pos, size, '\n');
    pos = Find(b, pos, nextLf, '\r');
    line.end = pos;
    // CRLF, bare LF and bare CR each end one line.
    if (pos < size) pos += (b[pos] == '\r' && pos + 1 < size && b[pos + 1] == '\n') ? 2 : 1;
    line.next = pos;
    if (!eolSeen && line.next > line.end) {
      parsed.eol = line.next - line.end == 2 ? "\r\n" : (b[line.end] == '\n' ? "\n" : "\r");
      eolSeen = true;
    }
    Classify(b, line);
    if (line.kind == LineKind::kHeader) {
      if (!parsed.sections.empty()) parsed.sections.back().stop = static_cast<uint32_t>(parsed.lines.size());
      parsed.sections.push_back({static_cast<uint32_t>(parsed.lines.size()), 0});
    }
    parsed.lines.push_back(line);
  }
  if (!parsed.sections.empty()) parsed.sections.back().stop = static_cast<uint32_t>(parsed.lines.size());
  return parsed;
}

std::string_view TrimCallerName(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(AsciiLower(c));
  return folded;
}

}  // namespace platform::provider
