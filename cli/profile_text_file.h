// A profile file's text for the check, parsed as the library's profile services read it.
#pragma once
#include <memory>
#include <string>

#include "platform/profile_outcome.h"
#include "platform/profile_text/profile_lines.h"

// The parse of the file at path as it is now, or null with why when it is missing or cannot be read as
// a profile (a folder, too large, refused to this user).
std::shared_ptr<const platform::provider::ParsedProfile> LoadProfileText(const std::string& path,
                                                                         platform::ProfileOutcome* why);
