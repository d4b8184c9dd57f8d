// The profile check of who may read and replace the file: a file that holds passwords must be readable
// by its owner alone (as ssh wants of a key), and lie in a folder that others cannot write (or they
// could put another file in its place); a link or lock file another user put there must not stop the
// writes; and a one-shot key must be deletable, or it decides every login (the provider's write probe
// says what a write meets).
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <unordered_set>

#include "cli/profile_check.h"
#include "cli/profile_file.h"
#include "entry/connection_entry.h"
#include "platform/posix/provider/profile_lines.h"
#include "platform/posix/provider/profile_outcome.h"
#include "platform/posix/provider/profile_query.h"
#include "profile/profile_limits.h"
#include "profile/profile_names.h"
#include "profile/profile_value.h"

using platform::provider::LineKind;
using platform::provider::ParsedProfile;

namespace {

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// path quoted for a POSIX shell when it holds anything but plain name characters.
std::string ShellQuoted(const std::string& path) {
  if (path.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./-+,:@") ==
      std::string::npos)
    return path;
  std::string quoted = "'";
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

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

// A user's login name, or "user N" when it has none.
std::string UserName(uid_t uid) {
  if (const struct passwd* entry = ::getpwuid(uid); entry != nullptr)
    return std::string("user ") + entry->pw_name;
  return "user " + std::to_string(uid);
}

// A profile its group shares: a setgid folder of the file's own group (files the group's writers make
// there stay in it), and nothing for others on either. Every program of the group must read the
// passwords and write the file (a dialog's choice, a one-shot key) and so replace it in the folder:
// the group's access is the point of the layout, and only others' access is a problem.
bool SharedByItsGroup(const struct stat& file, const struct stat& dir) {
  return (dir.st_mode & S_ISGID) != 0 && dir.st_gid == file.st_gid && (file.st_mode & S_IRWXO) == 0 &&
         (dir.st_mode & S_IRWXO) == 0;
}

}  // namespace

void CheckPasswordExposure(const std::string& path, int line, const std::string& server,
                           std::vector<CheckProblem>* out) {
  struct stat file;
  if (::stat(path.c_str(), &file) != 0) return;
  const std::string folder = FolderOf(path);
  struct stat dir;
  const bool folderKnown = ::stat(folder.c_str(), &dir) == 0;
  if (folderKnown && SharedByItsGroup(file, dir)) return;
  if ((file.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    const char* who = (file.st_mode & S_IROTH) != 0 ? "every user" : "its group";
    out->push_back({line, kServersSection, server,
                    std::string("holds a password, and the file can be read by ") + who + " (mode " +
                        Octal(file.st_mode) + ")",
                    "chmod go-rwx " + ShellQuoted(path)});
  }
  if (folderKnown && (dir.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (dir.st_mode & S_ISVTX) == 0) {
    out->push_back({line, kServersSection, server,
                    "holds a password, and the folder " + folder + " can be written by " +
                        ((dir.st_mode & S_IWOTH) != 0 ? "every user" : "its group") + " (mode " +
                        Octal(dir.st_mode) + "), who can put another file in its place",
                    "chmod go-w " + ShellQuoted(folder)});
  }
}

void CheckProfileAccess(const std::string& path, const ParsedProfile& profile, std::vector<CheckProblem>* out,
                        std::vector<std::string>* notes) {
  struct stat file;
  if (::stat(path.c_str(), &file) != 0) return;
  int line = 0;
  std::string server;
  if (FirstPasswordEntry(profile, &line, &server)) CheckPasswordExposure(path, line, server, out);
  // The owner of the folder can put another file in the profile's place, whatever the modes say.
  const std::string folder = FolderOf(path);
  struct stat dir;
  if (::stat(folder.c_str(), &dir) == 0 && dir.st_uid != 0 && dir.st_uid != file.st_uid) {
    out->push_back({0, "", "",
                    "the folder " + folder + " belongs to " + UserName(dir.st_uid) +
                        ", who is not the file's owner and can put another file in its place; keep it in a "
                        "folder that its owner or root owns",
                    ""});
  }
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
