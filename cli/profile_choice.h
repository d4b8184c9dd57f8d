// The global --profile FILE: every command of this run works on FILE instead of the profile file the
// library would find through KORVAINI or its default folder.
#pragma once
#include <CLI/CLI.hpp>
#include <string>

// Adds --profile to app; when given, the library's own profile calls use that file from then on.
void AddProfileOption(CLI::App& app);

// The file --profile named, or the empty text when the library's own location rule holds.
const std::string& ChosenProfile();
