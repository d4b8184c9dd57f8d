// The profile file the library uses, as the commands show it (path, explain): one way to fail when
// there is none, and one rendering of where it lies and what is there.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "cli/profile_location.h"

// The profile path, or a failure that says why the library uses none.
std::string RequireProfilePath();

// The folder part of path: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path);

// Where the library's profile file lies and what is wrong with that place.
ProfileLocation LocateProfileFile();

void to_json(nlohmann::ordered_json& doc, const ProfileLocation& location);

// The path, where it comes from, and what is there, one line each.
void PrintText(const ProfileLocation& location);

// "the file exists", "the file does not exist", "it is a folder, not a file" ...
const char* DescribeKind(PathKind kind);
