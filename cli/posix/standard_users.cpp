// On Linux a user's write is what the writer's probe says for that user (qlogin path run as the user):
// there is no group every standard user is in whose rights could be read off the file.
#include "cli/standard_users.h"

std::string StandardUsersWriteNote(const std::string&) { return ""; }
