// The profile file the library uses: where it lies, why there, and what is at that path. One set of
// facts for every command that shows it (path, explain) and one way to fail when there is none.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The profile path, or a failure that says why the library uses none.
std::string RequireProfilePath();

// The folder part of path: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& path);

// What lies at a path, as far as the library's reads care: a file, nothing, or something it cannot
// read as a profile (a folder, a FIFO, a device).
enum class PathKind { kFile, kMissing, kFolder, kOther };

struct ProfileFileFacts {
  std::string path;      // empty when the library uses none (a KORVAINI folder too long for a path)
  std::string variable;  // KORVAINI as set, when fromVariable
  bool fromVariable = false;
  PathKind kind = PathKind::kMissing;
};

ProfileFileFacts LocateProfileFile();

void to_json(nlohmann::ordered_json& doc, const ProfileFileFacts& facts);

// The path, where it comes from, and what is there, one line each.
void PrintText(const ProfileFileFacts& facts);

// "the file exists", "the file does not exist", "it is a folder, not a file" ...
const char* DescribeKind(PathKind kind);
