// Whether the machine's standard users may write the profile. On Windows a folder such as C:\Windows
// takes no file from them, and an unmanifested 32-bit program's write there goes to the user's own
// VirtualStore copy instead; on Linux the writer's own probe, run as the user, tells it.
#pragma once
#include <string>

// What standard users cannot write at path (the profile file, or its folder while the file is missing)
// and what that means, or "" when they can or it is not known.
std::string StandardUsersWriteNote(const std::string& path);
