// The profile file of a test program: a private folder named by KORVAINI before the first profile
// access of the program, and byte-exact writing and reading of the KORVA.INI in it. A program that
// uses any of these gets the folder; one that does not keeps the environment it was started with.
#pragma once
#include <string>

// Sets (or, with a null value, removes) an environment variable of this process.
void SetVariable(const char* name, const char* value);

// The folder the test program's profile file lies in; made, and named by KORVAINI, by the global
// environment that this support file registers, before any test runs.
const std::string& ProfileFolder();
std::string ProfileFile();

// Replaces the profile file with exactly these bytes; each write gets a new modification time, so no
// cache of the profile services can mistake it for the one before.
void WriteProfile(const std::string& bytes);
std::string ReadProfile();
void RemoveProfile();
