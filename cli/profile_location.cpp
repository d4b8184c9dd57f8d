// The set-up mistakes behind a profile file that is not there, found from KORVAINI and the file system.
#include "cli/profile_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "profile/profile_path.h"
#include "profile/text_routines.h"

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

PathKind KindAt(const std::string& path) {
  struct stat status;
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return PathKind::kMissing;
  if (S_ISREG(status.st_mode)) return PathKind::kFile;
  return S_ISDIR(status.st_mode) ? PathKind::kFolder : PathKind::kOther;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error)) && !error;
}

// The mistakes KORVAINI can make: a file named instead of its folder, quotes kept in the value, a
// folder that is not there.
void InspectVariable(const std::string& variable, ProfileLocation* location) {
  const fs::path named(variable);
  if (Exists(named) && !IsFolder(named)) {
    location->mistakes.push_back("KORVAINI names a file, not a folder: set it to the folder that holds " +
                                 std::string(kProfileFileName) + " (" + named.parent_path().string() + ")");
    return;
  }
  if (IsFolder(named)) return;
  if (variable.find('"') != std::string::npos) {
    location->mistakes.push_back(
        "KORVAINI holds quotes, which are part of the folder's name: set it without them");
  } else if (SameTextIgnoringCase(named.filename().string().c_str(), kProfileFileName)) {
    location->mistakes.push_back(
        "KORVAINI names the profile file, which does not exist, instead of its "
        "folder: set it to " +
        named.parent_path().string());
  } else {
    location->mistakes.push_back("the folder KORVAINI names does not exist");
  }
}

}  // namespace

ProfileLocation InspectProfileLocation(const std::string& path, bool fromOption) {
  const char* variable = fromOption ? nullptr : std::getenv("KORVAINI");
  ProfileLocation location{
      path, variable != nullptr, variable != nullptr ? variable : "", false, PathKind::kMissing, {}, ""};
  location.fromOption = fromOption;
  location.exists = Exists(path);
  location.kind = KindAt(path);
  if (location.fromVariable) InspectVariable(location.variable, &location);
  // What this user may not do at the path, for it reads there as the library does: a folder it may
  // not enter hides the file, and a file it may not read reads as an empty profile.
  struct stat status;
  if (location.mistakes.empty() && !path.empty() && ::stat(path.c_str(), &status) != 0 && errno == EACCES) {
    location.mistakes.push_back("this user may not look into the folder of the profile file (" +
                                std::string(std::strerror(EACCES)) +
                                "): the library reads no profile for this user");
  } else if (location.mistakes.empty() && location.kind == PathKind::kFile &&
             ::access(path.c_str(), R_OK) != 0) {
    location.mistakes.push_back("this user may not read the profile file (" +
                                std::string(std::strerror(errno)) +
                                "): the library reads it as an empty profile for this user");
  }
  if (location.mistakes.empty() && IsFolder(path)) {
    location.mistakes.push_back(std::string("the profile file is a folder: the library reads no ") +
                                kProfileFileName + " there");
  } else if (location.mistakes.empty() && location.kind == PathKind::kOther) {
    location.mistakes.push_back(std::string("the profile file is no regular file (a FIFO, a socket or a "
                                            "device): the library reads no ") +
                                kProfileFileName + " there");
  }
  if (!location.exists && location.mistakes.empty()) {
    location.missingNote =
        std::string(
            "the library reads no file there: every login is left to the server dialog (on Linux "
            "without a terminal GetLoginInfo returns -1); ") +
        (location.fromOption     ? "make the file, or name another with --profile"
         : location.fromVariable ? "make the file, or point KORVAINI at the folder that holds it"
                                 : "make the file, or set KORVAINI to the folder that holds it");
  }
  return location;
}
