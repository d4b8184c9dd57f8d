// Who may read the profile file on Windows, from its access control list: a file that holds passwords
// must not be readable by every user of the machine (the groups every interactive user is in). Who may
// replace it, and who owns its folder, is not read off the lists yet.
#include <windows.h>

#include "cli/profile_check.h"
#include "cli/win32/standard_users_access.h"
#include "profile/profile_names.h"

void CheckPasswordExposure(const std::string& path, int line, const std::string& server,
                           std::vector<CheckProblem>* out) {
  if (StandardUsersMay(path, FILE_READ_DATA) != Grant::kGranted) return;
  out->push_back(
      {line, kServersSection, server,
       std::string("holds a password, and every user of the machine can read the file (its "
                   "permissions let one of ") +
           kStandardUserGroups + " read it)",
       "icacls \"" + path + "\" /inheritance:r /grant:r SYSTEM:F Administrators:F \"%USERNAME%:M\""});
}

void CheckFolderOwner(const std::string&, std::vector<CheckProblem>*) {}
