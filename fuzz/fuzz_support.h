// Helpers shared by the fuzz targets: a private scratch folder, whole-file writes, guard-byte checks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

inline constexpr unsigned char kGuardByte = 0xA5;  // fills the bytes around a buffer under test
inline constexpr size_t kGuardSize = 32;           // guard bytes on each side of a buffer

// A folder of this process's own, made on first use and removed with its files at exit.
const std::string& ScratchFolder();

// Replaces the file at path with bytes; aborts when it cannot.
void WriteWholeFile(const std::string& path, const std::string& bytes);

// The whole file at path; the empty text when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Aborts with message when any of size bytes at p differs from kGuardByte.
void CheckGuard(const unsigned char* p, size_t size, const char* message);

// Aborts with message when condition is false; the message names the broken property.
void Require(bool condition, const char* message);

// Prints label and bytes (non-printable ones as \xNN) to stderr, to show what a failed check saw.
void Show(const char* label, const std::string& bytes);

}  // namespace fuzz
