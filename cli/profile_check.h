// qlogin check: a lint of profile files for what would make the library read something else than the
// admin wrote, or nothing at all, and for passwords that others can read. The file is read through the
// provider's own parse and the library's own readers, so the check sees it as the library does.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/profile_text/profile_lines.h"

struct CheckProblem {
  int line = 0;         // 1-based line of the file; 0 for a problem of the whole file
  std::string section;  // the section it is in, as the file spells it; empty for none
  std::string key;      // the key (or server) it concerns; empty for none
  std::string message;
  std::string fix;  // a command that fixes it, or empty
};

void to_json(nlohmann::ordered_json& doc, const CheckProblem& problem);

// path as the provider must be given it: a name without a folder would be looked for in the default
// folder, and means the current one here.
std::string NamedPath(const std::string& path);

// The check of one file: its encoding as the provider read it and the problems in line order.
struct FileCheck {
  std::string file;
  platform::ProfileEncoding encoding = platform::ProfileEncoding::kBytes;  // also for an unread file
  std::vector<CheckProblem> problems;
  std::vector<std::string> notes;  // what is no problem but worth knowing, for the whole file
};

// Checks the profile file at path: its lines, its settings as the library reads them, and its
// permissions. A file that cannot be read is one problem.
FileCheck CheckProfileFile(const std::string& path);

// The line-level rules, on the provider's parse: byte order marks, lines outside any section, headers
// without ']', repeated sections and [Brontel] keys, values longer than a read takes, keys hidden
// behind a key of empty name.
void CheckProfileLines(const platform::provider::ParsedProfile& profile, std::vector<CheckProblem>* out);

// The settings as the library reads them (the profile path points at the file): server keys and
// entries, Timeout, namespace keys.
void CheckProfileSettings(const platform::provider::ParsedProfile& profile, std::vector<CheckProblem>* out);

// Who may read and replace the file, when it holds passwords; a link or lock file that stops the
// writes; a one-shot key the library cannot delete. notes: what is no problem but worth knowing (a lock
// file that the next write replaces, a folder the writes leave under a temporary name).
void CheckProfileAccess(const std::string& path, const platform::provider::ParsedProfile& profile,
                        std::vector<CheckProblem>* out, std::vector<std::string>* notes);

// Who may read or replace a file whose [Servers] entry server (on line) holds a password: readable by
// group or others, or in a folder others may write without the sticky bit.
void CheckPasswordExposure(const std::string& path, int line, const std::string& server,
                           std::vector<CheckProblem>* out);

// Who besides the file's owner could put another file in its place by owning its folder.
void CheckFolderOwner(const std::string& path, std::vector<CheckProblem>* out);

// The 1-based line of key in section as the provider finds it (first section, first key), or 0.
int LineOfKey(const platform::provider::ParsedProfile& profile, const char* section, const std::string& key);
