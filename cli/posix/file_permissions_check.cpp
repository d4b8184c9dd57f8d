// Who may read and replace the profile file on Linux, from its mode and owner and its folder's: a file
// that holds passwords must be readable by its owner alone (as ssh wants of a key), and lie in a folder
// that others cannot write or own (or they could put another file in its place).
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/profile_check.h"
#include "cli/profile_file.h"
#include "profile/profile_names.h"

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

void CheckFolderOwner(const std::string& path, std::vector<CheckProblem>* out) {
  struct stat file;
  if (::stat(path.c_str(), &file) != 0) return;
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
}
