// Who may read and replace the profile file on Windows: its permissions are an access control list, not
// a mode, and the check does not read it yet, so it says nothing of them (the write probe still tells a
// one-shot key that cannot be deleted).
#include "cli/profile_check.h"

void CheckPasswordExposure(const std::string&, int, const std::string&, std::vector<CheckProblem>*) {}

void CheckFolderOwner(const std::string&, std::vector<CheckProblem>*) {}
