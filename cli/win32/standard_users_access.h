// What the machine's standard users may do with a file or folder, from its access control list.
#pragma once
#include <windows.h>

#include <string>

enum class Grant { kGranted, kRefused, kUnknown };

// The groups every interactive user is in, as a person reads them.
inline constexpr char kStandardUserGroups[] = "Users, Authenticated Users, INTERACTIVE and Everyone";

// Whether the list grants standard users every one of rights (FILE_READ_DATA, FILE_ADD_FILE, ...)
// before any of its entries denies one of them; kUnknown when the list cannot be read.
Grant StandardUsersMay(const std::string& path, DWORD rights);
