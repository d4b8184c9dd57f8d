// The module-wide state: the few fixed buffers and handles through which the exports, the text
// routines and the dialog procedures hand data to each other. Zero at load, unsynchronised: the
// library is called from one thread at a time.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr size_t kExchangeSize = 256;     // dialog input and output, terminators included
inline constexpr size_t kCommentSize = 256;      // values are read into 256 bytes, so any comment fits
inline constexpr size_t kProfilePathSize = 260;  // the platform's path limit (MAX_PATH)

struct ModuleState {
  char exchange[kExchangeSize];        // application name, entry text, or username NUL code NUL
  char comment[kCommentSize];          // what the last comment split cut off, trimmed
  char profilePath[kProfilePathSize];  // empty until the first profile access, then fixed
  bool profilePathComputed;            // the path was worked out, so an empty one stays empty
  void* serverDialogBrush;             // HBRUSH made when the server selection dialog initialises
  void* credentialsDialogBrush;        // HBRUSH made when the credentials dialog initialises
};

extern ModuleState g_module;
