// RenameProfileKey on Windows, whose profile functions have no rename. The key keeps its place by a
// rewrite of its section (WritePrivateProfileSectionA) with the one name changed, under the update
// mutex, read back and compared, and the old section written back when it does not read back as
// written. The system lists a section without its comment lines and its lines without '=', and its
// rewrite drops them (Wine drops blank lines too), so a section that holds any of those, or that is
// too long for one rewrite, keeps them by the other way: the new name is written (last in the section)
// and then the old one deleted, the new one taken back when that fails; the entry then moves last.
// What this cannot guard: a program that does not take the mutex writing between the calls, the
// system's own rewrite of the file failing halfway (it is not atomic), the process ending between the
// rewrite and its put-back, and the blanks around names and values, which a section rewrite drops.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/profile_text/profile_lines.h"
#include "platform/profile_text/profile_query.h"
#include "platform/win32/profile_section.h"

namespace platform {
namespace {

// The most a section rewrite takes in one call.
constexpr size_t kLongestSectionText = 65535;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether new_key would read back as itself: not empty, no line break or '=', no leading ';' or '['.
bool ReadsBackAsItself(const char* name) {
  return name[0] != '\0' && name[0] != ';' && name[0] != '[' && std::strpbrk(name, "\r\n=") == nullptr &&
         !IsBlank(name[0]) && !IsBlank(name[std::strlen(name) - 1]);
}

// Whether the file's section holds a comment line, which the system does not list and a rewrite of
// the section would drop. Told from the file's bytes (the system has no call for it); a file that
// cannot be read so, or is UTF-16, counts as holding one.
bool SectionHasComments(const char* section, const char* file) {
  const HANDLE handle = ::CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return true;
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  bool whole = true;
  while ((whole = ::ReadFile(handle, chunk, sizeof chunk, &got, nullptr) != FALSE) && got > 0)
    bytes.append(chunk, got);
  ::CloseHandle(handle);
  if (!whole || bytes.size() > provider::kMaxProfileBytes ||
      (bytes.size() >= 2 && (bytes[0] == '\xFF' || bytes[0] == '\xFE')))
    return true;
  // Only the first section of the name is rewritten, so only its lines count.
  const provider::ParsedProfile profile = provider::ParseProfile(std::move(bytes));
  const provider::SectionSpan* span = provider::FindSection(profile, section);
  if (span == nullptr) return false;
  for (uint32_t line = span->header + 1; line < span->stop; ++line)
    if (profile.lines[line].kind == provider::LineKind::kComment) return true;
  return false;
}

// The section's lines as one text for WritePrivateProfileSectionA: each with its NUL, one more after.
std::string SectionText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).push_back('\0');
  text.push_back('\0');
  return text;
}

// Rewrites the section as lines and reads it back; false (the old lines written back) when it does not
// read back as written.
bool RewriteSection(const char* section, const std::vector<std::string>& old,
                    const std::vector<std::string>& lines, const char* file) {
  std::vector<std::string> reread;
  if (::WritePrivateProfileSectionA(section, SectionText(lines).c_str(), file) != FALSE &&
      win32::ReadSectionLines(section, file, &reread) && reread == lines)
    return true;
  ::WritePrivateProfileSectionA(section, SectionText(old).c_str(), file);
  return false;
}

// The rename as a write of the new name and a delete of the old: the entry moves last in its section.
bool WriteNewThenDeleteOld(const char* section, const char* key, const char* new_key, const char* file) {
  std::string value;
  if (win32::ReadWholeValue(section, key, file, &value) != win32::Stored::kValue) return false;
  if (::WritePrivateProfileStringA(section, new_key, value.c_str(), file) == FALSE) return false;
  if (::WritePrivateProfileStringA(section, key, nullptr, file) != FALSE) return true;
  ::WritePrivateProfileStringA(section, new_key, nullptr, file);
  return false;
}

}  // namespace

bool RenameProfileKey(const char* section, const char* key, const char* new_key, const char* file) {
  if (file == nullptr || file[0] == '\0' || section == nullptr || key == nullptr || new_key == nullptr ||
      !ReadsBackAsItself(new_key))
    return false;
  const ProfileUpdate update(file);
  if (!update.Held()) return false;  // another instance is stuck between its calls: leave the file be
  std::vector<std::string> lines;
  if (!win32::ReadSectionLines(section, file, &lines)) return false;
  const std::vector<size_t> named = win32::LinesOfKey(lines, key);
  if (named.empty()) return true;  // no entry: nothing to rename
  if (named.size() > 1) return false;
  const size_t at = named.front();
  for (size_t taken : win32::LinesOfKey(lines, new_key))
    if (taken != at) return false;
  const std::string& line = lines[at];
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return false;           // a line without a value: no key the system reads
  if (line.compare(0, equals, new_key) == 0) return true;  // already so spelt
  bool everyLineListed = !SectionHasComments(section, file);
  for (const std::string& listed : lines)
    everyLineListed = everyLineListed && listed.find('=') != std::string::npos;
  std::vector<std::string> renamed = lines;
  renamed[at] = new_key + line.substr(equals);
  if (!everyLineListed || SectionText(renamed).size() > kLongestSectionText) {
    // A new spelling of the same name cannot be written beside the old one: the write would find it.
    return ::lstrcmpiA(key, new_key) != 0 && WriteNewThenDeleteOld(section, key, new_key, file);
  }
  return RewriteSection(section, lines, renamed, file);
}

}  // namespace platform
