// One table of profile calls with the answer Windows gives to each, run by the native runner against
// our provider and by the win32 runner against kernel32 (under Wine or on Windows).
#pragma once
#include <cstdint>
#include <string_view>

enum class Call { kString, kInt, kWrite };

struct ProfileCase {
  const char* label;
  std::string_view file;  // the file's bytes before the call (a view, so NUL bytes can be in it)
  bool missing;           // true: no file at all before the call
  Call call;
  const char* section;
  const char* key;
  const char* text;  // the default of a string read, the value of a write; may be null
  uint32_t size;     // buffer size of a string read
  int32_t number;    // default of an integer read
  // The result in canonical form (see FormatResult): "ret=<n> out=<bytes>" for string reads, with '~'
  // for a byte the call left alone; "ret=<n>" for integers; "ret=<0|1> file=<bytes>" for writes.
  const char* windows;
  // Wine's answer where Wine is known to differ from Windows (like todo_wine), else null.
  const char* wine;
};

extern const ProfileCase kProfileCases[];
extern const size_t kProfileCaseCount;
