// Whether standard users may write the profile, read off the permissions of the file (or of its folder
// while the file is missing).
#include "cli/standard_users.h"

#include <windows.h>

#include "cli/profile_file.h"
#include "cli/win32/standard_users_access.h"

std::string StandardUsersWriteNote(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  const std::string folder = FolderOf(path);
  if (StandardUsersMay(exists ? path : folder, exists ? FILE_WRITE_DATA : FILE_ADD_FILE) != Grant::kRefused)
    return "";
  const std::string standardUsers = kStandardUserGroups;
  return (exists ? "standard users cannot write the file (its permissions give " + standardUsers +
                       " no right to write it)"
                 : "standard users cannot make the file in " + folder + " (its permissions give " +
                       standardUsers + " no right to add a file)") +
         ": the library saves no dialog choice for them and a one-shot key set there decides every login (an "
         "unmanifested 32-bit program writes to the user's own VirtualStore copy instead); give users Modify "
         "on the file, or keep it in a folder they can write";
}
