// Where the profile file lies and what is there.
#include "cli/profile_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <iostream>

#include "cli/output.h"
#include "profile/profile_limits.h"
#include "profile/profile_path.h"

std::string RequireProfilePath() {
  std::string path = GetProfilePath();
  if (!path.empty()) return path;
  if (std::getenv("KORVAINI") != nullptr) {
    Fail("KORVAINI names a folder too long for the profile path (a path holds at most " +
         std::to_string(kPathSize - 1) + " characters): the library reads no profile file");
  }
  Fail("the default folder cannot be had: the library reads no profile file");
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

PathKind KindAt(const std::string& path) {
  struct stat status;
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return PathKind::kMissing;
  if (S_ISREG(status.st_mode)) return PathKind::kFile;
  return S_ISDIR(status.st_mode) ? PathKind::kFolder : PathKind::kOther;
}

const char* KindName(PathKind kind) {
  switch (kind) {
    case PathKind::kFile:
      return "file";
    case PathKind::kFolder:
      return "folder";
    case PathKind::kOther:
      return "other";
    case PathKind::kMissing:
      break;
  }
  return "missing";
}

}  // namespace

ProfileFileFacts LocateProfileFile() {
  ProfileFileFacts facts;
  facts.path = GetProfilePath();
  if (const char* variable = std::getenv("KORVAINI"); variable != nullptr) {
    facts.fromVariable = true;
    facts.variable = variable;
  }
  facts.kind = KindAt(facts.path);
  return facts;
}

void to_json(nlohmann::ordered_json& doc, const ProfileFileFacts& facts) {
  using json = nlohmann::ordered_json;
  doc = {{"path", facts.path.empty() ? json() : json(facts.path)},
         {"source", facts.fromVariable ? "KORVAINI" : "default"},
         {"folder", facts.path.empty() ? json() : json(FolderOf(facts.path))},
         {"exists", facts.kind == PathKind::kFile},
         {"kind", KindName(facts.kind)}};
}

const char* DescribeKind(PathKind kind) {
  switch (kind) {
    case PathKind::kFile:
      return "the file exists";
    case PathKind::kFolder:
      return "it is a folder, not a file";
    case PathKind::kOther:
      return "it is not a regular file (a FIFO, a socket or a device)";
    case PathKind::kMissing:
      break;
  }
  return "the file does not exist";
}

void PrintText(const ProfileFileFacts& file) {
  std::cout << Shown(file.path) << '\n';
  if (file.fromVariable) {
    std::cout << "from KORVAINI (" << Shown(file.variable) << ")\n";
  } else {
    std::cout << "from the default folder " << FolderOf(file.path) << " (KORVAINI is not set)\n";
  }
  std::cout << DescribeKind(file.kind) << '\n';
}
