// Whole files as bytes, untranslated, the same way in the native build and under Wine.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Replaces the file at path with exactly bytes; false when it cannot be written.
bool WriteFileBytes(const std::string& path, std::string_view bytes);
// The same for a program without a test framework to report to: a file that cannot be written stops it.
void WriteFileBytesOrAbort(const std::string& path, std::string_view bytes);
// The file's bytes, or nothing when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::string& path);
// Sets the file's modification time to seconds since 1970 UTC; false when that fails.
bool SetModificationTime(const std::string& path, uint32_t seconds);
