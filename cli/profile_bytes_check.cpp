// The profile check's look at the file's bytes, line by line, for what the profile services silently
// skip or cut: a UTF-8 byte order mark, keys before the first section, values over 255 characters.
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "cli/profile_check.h"
#include "profile/profile_limits.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The blanks Windows skips at the start of a line and around names and values.
bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsLineBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsLineBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A value as a read returns it: one pair of matching outer quotes is dropped.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The next line of text from pos, without its ending; CRLF, LF and CR each end a line.
std::string_view NextLine(std::string_view text, size_t* pos) {
  const size_t start = *pos;
  size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  *pos = end;
  if (*pos < text.size() && text[*pos] == '\r') ++*pos;
  if (*pos < text.size() && text[*pos] == '\n') ++*pos;
  return text.substr(start, end - start);
}

}  // namespace

int CheckProfileBytes(const char* path, std::ostream& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    out << path << ": the file does not exist or cannot be read\n";
    return 1;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string_view text(bytes);
  int problems = 0;
  if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    const bool header = text.size() > kUtf8Mark.size() && text[kUtf8Mark.size()] == '[';
    out << "line 1: UTF-8 byte order mark: Windows takes it as part of the first line"
        << (header ? ", so the section on it cannot be found" : "") << "; save the file without it\n";
    ++problems;
  }
  bool inSection = false;
  size_t pos = 0;
  for (int number = 1; pos < text.size(); ++number) {
    std::string_view line = NextLine(text, &pos);
    if (number == 1 && line.substr(0, kUtf8Mark.size()) == kUtf8Mark) line.remove_prefix(kUtf8Mark.size());
    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      inSection = true;
      continue;
    }
    if (!inSection) {
      out << "line " << number << ": \"" << line
          << "\" comes before the first section and can never be read\n";
      ++problems;
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view value = Unquoted(TrimBlanks(line.substr(equals + 1)));
    if (value.size() > kValueSize - 1) {
      out << "line " << number << ": the value of " << TrimBlanks(line.substr(0, equals)) << " has "
          << value.size() << " characters; only the first " << kValueSize - 1 << " are read\n";
      ++problems;
    }
  }
  return problems;
}
