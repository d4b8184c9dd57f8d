// A profile file as Windows sees it: a list of raw lines, each classified once, with offsets into the
// file's bytes. Reads consult the classification; writes splice whole lines and keep every other byte.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace platform::provider {

enum class LineKind : uint8_t {
  kBlank,    // nothing but blanks
  kComment,  // first non-blank character ';'
  kHeader,   // first non-blank character '['; name runs to the first ']' or the end of the line
  kKey,      // holds '=': name before the first '=', value after it
  kEntry,    // any other line: an entry without a value (never matched, never listed)
};

struct Line {
  uint32_t begin;      // first byte of the line
  uint32_t end;        // one past the last byte before the line break
  uint32_t next;       // one past the line break (== end on an unterminated last line)
  uint32_t nameBegin;  // header or key name, trimmed of blanks
  uint32_t nameEnd;
  uint32_t valueBegin;  // key value, trimmed of blanks, quotes still on
  uint32_t valueEnd;
  LineKind kind;
};

// Where a section's lines are: its header line and the first line of the next section (or the end).
struct SectionSpan {
  uint32_t header;
  uint32_t stop;
};

// Key tables of big sections, built when a cached parse is searched again, so that a profile of
// thousands of servers is not scanned line by line for every value. Shared by the threads that read
// one cached parse, hence the mutex.
struct KeyIndex {
  struct Section {
    uint32_t lookups = 0;
    std::unordered_map<std::string, uint32_t> lines;  // ASCII-lower-cased name -> first key line
  };
  std::mutex mutex;
  std::unordered_map<uint32_t, Section> sections;  // by header line
};

struct ParsedProfile {
  std::string bytes;  // the file's text: its bytes, or a UTF-16LE file's text as UTF-8 without the mark
  ProfileEncoding encoding = ProfileEncoding::kBytes;
  // False for a UTF-16BE file, and for a UTF-16LE one whose text would not come back byte for byte (a
  // unit read as '?', an odd last byte): writing either would change bytes no edit touched.
  bool rewritable = true;
  std::vector<Line> lines;
  std::vector<SectionSpan> sections;  // in file order, duplicates included
  std::string_view eol;               // the file's first line break; "\r\n" when it has none
  std::shared_ptr<KeyIndex> index = std::make_shared<KeyIndex>();

  std::string_view Text(uint32_t begin, uint32_t end) const {
    return std::string_view(bytes).substr(begin, end - begin);
  }
  std::string_view Name(const Line& line) const { return Text(line.nameBegin, line.nameEnd); }
  std::string_view Value(const Line& line) const { return Text(line.valueBegin, line.valueEnd); }
};

// Largest profile the provider reads or rewrites; offsets are 32-bit and a profile is a few KB.
inline constexpr size_t kMaxProfileBytes = 64u << 20;  // 64 MiB

// Splits and classifies a file's bytes (at most kMaxProfileBytes). A UTF-16LE file is read as its text
// converted to UTF-8, as Windows reads it into the code page; a UTF-16BE file yields no lines.
ParsedProfile ParseProfile(std::string bytes);

// The characters that end a line: a name or value holding one would write lines of its own.
inline bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Windows' blanks inside a profile line: space, tab and vertical tab.
inline bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

// A name passed by the caller loses leading and trailing spaces only, as on Windows: a tab stays and
// makes the lookup fail.
std::string_view TrimCallerName(std::string_view name);

// Names match without regard to ASCII letter case, as the library's own comparisons do; other bytes
// must be equal (a UTF-8 file's bytes are never folded into one another).
bool SameName(std::string_view a, std::string_view b);

// The name with ASCII letters lower-cased: the key under which SameName names are equal.
std::string FoldName(std::string_view name);

}  // namespace platform::provider
