// Who may read and replace the profile file on Windows, from the access control lists: a file that holds
// passwords must not be readable by every user of the machine (the groups every interactive user is
// in), nor lie in a folder whose files they may delete. Who owns the folder is not read off the lists.
#include <windows.h>

#include "cli/profile_check.h"
#include "cli/profile_file.h"
#include "cli/win32/owner_only_access.h"
#include "cli/win32/standard_users_access.h"
#include "profile/profile_names.h"

void CheckPasswordExposure(const std::string& path, int line, const std::string& server,
                           std::vector<CheckProblem>* out) {
  if (StandardUsersMay(path, FILE_READ_DATA) == Grant::kGranted) {
    out->push_back({line, kServersSection, server,
                    std::string("holds a password, and every user of the machine can read the file (its "
                                "permissions let one of ") +
                        kStandardUserGroups + " read it)",
                    OwnerOnlyFix(path)});
  }
  // Whoever may delete the folder's files may put another file in the profile's place.
  const std::string folder = FolderOf(path);
  if (StandardUsersMay(folder, FILE_DELETE_CHILD) == Grant::kGranted) {
    out->push_back({line, kServersSection, server,
                    "holds a password, and every user of the machine may delete files in the folder " +
                        folder + " (its permissions let one of " + kStandardUserGroups +
                        " do so), and so put another file in its place: take that right from them",
                    ""});
  }
}

void CheckFolderOwner(const std::string&, std::vector<CheckProblem>*) {}
