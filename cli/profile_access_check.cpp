// The profile check of who may read and replace the file: the system's permissions (see each platform's
// file_permissions_check.cpp) for a file that holds passwords; a link or lock file another user put
// there must not stop the writes; and a one-shot key must be deletable, or it decides every login (the
// writer's own probe says what a write meets).
#include <string>
#include <unordered_set>

#include "cli/profile_check.h"
#include "cli/profile_file.h"
#include "entry/connection_entry.h"
#include "platform/profile_outcome.h"
#include "platform/profile_text/profile_lines.h"
#include "platform/profile_text/profile_query.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_value.h"

using platform::provider::LineKind;
using platform::provider::ParsedProfile;

namespace {

// The first server of [Servers] (as the library reads it) whose entry holds a password: its line and name.
bool FirstPasswordEntry(const ParsedProfile& profile, int* line, std::string* server) {
  const platform::provider::SectionSpan* span = platform::provider::FindSection(profile, kServersSection);
  if (span == nullptr) return false;
  std::unordered_set<std::string> seen;
  for (uint32_t i = span->header + 1; i < span->stop; ++i) {
    const platform::provider::Line& key = profile.lines[i];
    if (key.kind != LineKind::kKey || key.nameEnd == key.nameBegin) continue;
    const std::string name(profile.Name(key));
    if (!seen.insert(platform::provider::FoldName(name)).second) continue;  // a repeat
    char text[kValueSize];
    ReadProfileValue(kServersSection, name.c_str(), 0, text, static_cast<int>(sizeof text));
    ConnectionEntry entry;
    ParseConnectionEntry(text, &entry);
    if (entry.password[0] == '\0') continue;
    *line = static_cast<int>(i) + 1;
    *server = name;
    return true;
  }
  return false;
}

}  // namespace

void CheckProfileAccess(const std::string& path, const ParsedProfile& profile, std::vector<CheckProblem>* out,
                        std::vector<std::string>* notes) {
  int line = 0;
  std::string server;
  if (FirstPasswordEntry(profile, &line, &server)) CheckPasswordExposure(path, line, server, out);
  CheckFolderOwner(path, out);
  // The writer itself says what a write would meet: a link or a lock file that someone else put
  // there, and whether the write that deletes a one-shot key would go through.
  const platform::ProfileOutcome write = platform::ProbeProfileWrite(NamedPath(path).c_str());
  switch (write.cause) {
    case platform::ProfileCause::kForeignLink:
    case platform::ProfileCause::kForeignLockFile:
      out->push_back(
          {0, "", "", "the library cannot write the file: " + platform::DescribeProfileOutcome(write), ""});
      break;
    case platform::ProfileCause::kReplacesLockFile:
      notes->push_back(platform::DescribeProfileOutcome(write));
      break;
    default:
      break;
  }
  for (const platform::ProfileOutcome& left : platform::FoldersLeftAside(NamedPath(path).c_str()))
    notes->push_back(platform::DescribeProfileOutcome(left));
  char oneShot[kValueSize];
  ReadProfileValue(kBrontelSection, kOneShotKey, 0, oneShot, static_cast<int>(sizeof oneShot));
  if (oneShot[0] == '\0' || !write.Failed()) return;
  out->push_back({LineOfKey(profile, kBrontelSection, kOneShotKey), kBrontelSection, kOneShotKey,
                  "the one-shot key cannot be deleted, so it decides every login instead of the next one: " +
                      platform::DescribeProfileOutcome(write),
                  ""});
}
