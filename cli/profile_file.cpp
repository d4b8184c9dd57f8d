// Where the profile file lies and what is there.
#include "cli/profile_file.h"

#include <cstdlib>
#include <iostream>

#include "cli/output.h"
#include "cli/profile_choice.h"
#include "platform/platform.h"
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
  const size_t separator = path.find_last_of(std::string("/") + platform::kPathSeparator);
  if (separator == std::string::npos) return ".";
  // A root folder keeps its separator ("/", or "C:\" on Windows).
  const bool root = separator == 0 || (separator == 2 && path[1] == ':');
  return path.substr(0, root ? separator + 1 : separator);
}

ProfileLocation LocateProfileFile() {
  return InspectProfileLocation(GetProfilePath(), !ChosenProfile().empty());
}

namespace {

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

void to_json(nlohmann::ordered_json& doc, const ProfileLocation& location) {
  using json = nlohmann::ordered_json;
  doc = {{"path", location.path.empty() ? json() : json(location.path)},
         {"source", location.fromOption     ? "--profile"
                    : location.fromVariable ? "KORVAINI"
                                            : "default"},
         {"folder", location.path.empty() ? json() : json(FolderOf(location.path))},
         {"exists", location.exists},
         {"kind", KindName(location.kind)},
         {"problems", location.mistakes}};
}

void PrintText(const ProfileLocation& location) {
  std::cout << Shown(location.path) << '\n';
  if (location.fromOption) {
    std::cout << "from --profile\n";
  } else if (location.fromVariable) {
    std::cout << "from KORVAINI (" << Shown(location.variable) << ")\n";
  } else {
    std::cout << "from the default folder " << FolderOf(location.path) << " (KORVAINI is not set)\n";
  }
  std::cout << DescribeKind(location.kind) << '\n';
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
